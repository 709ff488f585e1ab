#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

class UI_DealingCard;

// The Napoleon's discards flying off the right edge of the table.
class UI_DropCards : public platform::Component {
public:
    static constexpr int32_t CARD_SLOT_NUM = 3;
    static constexpr float DROP_TIME = 0.5f;
    static constexpr float DROP_INTERVAL = 0.2f;
    static constexpr float OTHER_START_SCALE = 0.7f;

    struct GetParam {
        std::vector<platform::Vector2> scrPos;
        bool user = false;
        std::function<void(int32_t)> onStart;
    };

    std::vector<UI_DealingCard*> Cards;  // non-owning; the children "Card0".."Card2"
    bool m_bAnimation = false;

    // Builds the widget on an empty node (give it the whole canvas): three hidden face-down
    // cards "Card0".."Card2", and this component.
    static void Build(platform::Node& node);

    bool IsAnimation() const { return m_bAnimation; }
    void StartDropAnimation(platform::Vector2 scrPos);
    void StartDropAnimation(GetParam param);

protected:
    void Awake() override;

private:
    platform::Task DropAnimation(GetParam param);
    void OnCardLanded();
    void FinishIfDone();

    bool m_bLaunching = false;
};
