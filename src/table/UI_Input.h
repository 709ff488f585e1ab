#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "table/UI_Card.h"

class UI_InputCard;
class UI_InputRow;

// The user's hand: three rows of five tappable card slots; slot index = row * 5 + column,
// row 0 the lowest.
class UI_Input : public platform::Component {
public:
    static constexpr int32_t ROW_NUMBER = 3;
    static constexpr int32_t NUMBER_PER_ROW = 5;
    static constexpr int32_t SLOT_NUMBER = ROW_NUMBER * NUMBER_PER_ROW;
    static constexpr float SELECT_CARD_POSTIONS_Y_0 = 80.0f;
    static constexpr float SELECT_CARD_POSTIONS_Y_DELTA = 160.0f;
    static constexpr float VIEW_CARD_POSTIONS_Y_0 = 10.0f;
    static constexpr float VIEW_CARD_POSTIONS_Y_DELTA = 90.0f;

    // (column in row, row) of a tapped visible, interactable slot.
    platform::Event2 m_ClickCardEvent;
    std::array<UI_InputRow*, ROW_NUMBER> m_arUI_InputRow{};  // non-owning

    // Builds the hand on an empty node: three rows "Row0".."Row2" bottom-anchored in the
    // node's rectangle (give the node the width of the canvas), and this component.
    static void Build(platform::Node& node);

    // Makes the 15 slots (once per scene) and gives each the back picture.
    void Init();
    // Shows the list in slots 0.. and returns the number of rows shown; no hint frame stays.
    int32_t SetCards(const std::vector<int32_t>& list);
    // Frames the slots of these indices as the hint (and no other).
    void ShowHint(const std::vector<int32_t>& indices);
    void ClearHint() { ShowHint({}); }
    // The slots framed now, in slot order.
    std::vector<int32_t> HintIndices() const;
    static int32_t CalcRow(int32_t nCard);
    void SetActiveRow(int32_t nRow, bool bActive);
    UI_InputCard* GetInputCard(int32_t nIndex) const;
    UI_InputCard* GetInputCard(int32_t nIndexInRow, int32_t nRow) const;
    static int32_t GetIndex(int32_t nIndexInRow, int32_t nRow) {
        return nIndexInRow + nRow * NUMBER_PER_ROW;
    }
    bool IsFrontAllCards() const;
    void SetCardsState(UI_Card::E_STATE eState);
    void SetCardsActive(bool bActive);
    void SetCardsColor(platform::Color color);
    void ForceSelectPosition();
    void ForceViewPosition();
    void ClickCard(int32_t nIndexInRow, int32_t nRow);

protected:
    void Awake() override;

private:
    void SetRowsY(float fY0, float fDelta);
};
