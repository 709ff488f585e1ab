#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

class UI_FieldCard;
class UI_LeadStamp;

// The five cards of the current trick, one slot per display position, with the lead stamp.
class UI_FieldCards : public platform::Component {
public:
    enum class E_FIELD_CARD : int32_t {
        CENTER = 0,
        LEFT = 1,
        LEFT_TOP = 2,
        RIGHT_TOP = 3,
        RIGTH = 4,
        NUM = 5,
    };
    static constexpr int32_t FIELD_CARD_NUM = 5;
    static constexpr float MOVE_TIME = 0.2f;
    static constexpr float GET_TIME = 0.3f;
    static constexpr float GET_END_SCALE = 0.3f;
    static constexpr float FADE_TIME = 0.2f;

    static const std::array<platform::Vector2, FIELD_CARD_NUM> SELESCT_CARD_POSTIONS_XY;
    static const std::array<platform::Vector2, FIELD_CARD_NUM> VIEW_CARD_POSTIONS_XY;

    std::array<UI_FieldCard*, FIELD_CARD_NUM> m_arUI_FieldCard{};  // non-owning
    UI_LeadStamp* m_UI_LeadStamp = nullptr;                        // non-owning
    bool m_bGetAnimation = false;

    // Builds the area on an empty node: the child "SafeArea" (filling the node) holding the
    // five slots "Card0".."Card4" centred on it, the stamp, and this component.
    static void Build(platform::Node& node);

    void Init();
    void ResetCardsScale();
    void ResetLeadStamps();
    void ForceSelectPosition();
    void ForceViewPosition();
    UI_FieldCard* GetFieldCard(E_FIELD_CARD eField) const;
    static E_FIELD_CARD GetNext(E_FIELD_CARD eField);
    void SetCards(E_FIELD_CARD eHead, const std::vector<int32_t>& list);
    void SetCardsColor(platform::Color color);
    void StartMoveAnimation(platform::Vector2 startScrPos, E_FIELD_CARD eField);
    void StartGetAnimation(platform::Vector2 vecEndScrPos);
    bool IsGetAnimation() const { return m_bGetAnimation; }
    UI_LeadStamp* GetUILeadStamp() const { return m_UI_LeadStamp; }

protected:
    void Awake() override;

private:
    void SetPositions(const std::array<platform::Vector2, FIELD_CARD_NUM>& table);
    platform::Task GetAnimation(platform::Vector2 vecEndScrPos);
    bool AnyMoving() const;
};

std::string NameOf(UI_FieldCards::E_FIELD_CARD eField);
