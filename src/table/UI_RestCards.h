#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

class UI_DealingCard;
class UI_Card;

// The rest pile in the middle of the table, and its flight to the Napoleon.
class UI_RestCards : public platform::Component {
public:
    static constexpr int32_t CARD_SLOT_NUM = 3;
    static constexpr float PUT_INTERVAL = 0.1f;
    static constexpr float GET_TIME = 0.5f;
    static constexpr float GET_INTERVAL = 0.2f;
    static constexpr float OTHER_END_SCALE = 0.7f;

    struct GetParam {
        std::vector<platform::Vector2> scrPos;
        bool user = false;
        std::function<void(int32_t)> onEnd;
    };

    std::vector<UI_DealingCard*> Cards;  // non-owning; the children "Card0".."Card2"
    bool m_bAnimation = false;

    // Builds the pile on an empty node: three hidden face-down cards "Card0".."Card2" at
    // x = -110, 0, 110, and this component.
    static void Build(platform::Node& node);

    bool IsAnimation() const { return m_bAnimation; }
    void Init();
    void Put();
    void StartPutAnimation();
    UI_Card* GetUICard(int32_t index) const;
    void StartGetAnimation(platform::Vector2 scrPos);
    void StartGetAnimation(const std::vector<platform::Vector2>& scrPos, bool user,
                           std::function<void(int32_t)> onEnd);

protected:
    void Awake() override;

private:
    platform::Task PutAnimation();
    platform::Task GetAnimation(GetParam param);
    void OnCardLanded();
    void FinishIfDone();

    bool m_bLaunching = false;  // the take task is still sending cards off
};
