#pragma once

#include "platform/engine/Component.h"

namespace platform {
class Text;
}

// The title picture: the rule cards that are switched on ("SafeArea/Joker", "SafeArea/H12",
// "SafeArea/C3") and the tap prompt, which pulses from invisible to opaque every 1.5 seconds.
class UI_Title : public platform::Component {
public:
    platform::Text* m_textTap = nullptr;

    // The Heart Queen stands for Yoromeki, the Joker and the Club 3 for the Joker request.
    void SetRuleCards(bool bYoromeki, bool bRequireJoker);
    // |sin(t * 2π / 3)| for the frame time t.
    static float TapAlpha(float t);

protected:
    void Update() override;
    // The alpha is a function of the frame time alone: skipped frames change nothing.
    bool IdleThisFrame() const override { return true; }
};
