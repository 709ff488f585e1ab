/*
 * Shows the cards of the enabled rules and pulses the tap prompt: on each update the frame time
 * becomes an alpha, and the text's other colour channels are kept.
 */
#include "screens/UI_Title.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

void UI_Title::SetRuleCards(bool bYoromeki, bool bRequireJoker) {
    auto show = [this](const char* path, bool bShow) {
        if (platform::Node* card = node().Find(path)) {
            card->SetActive(bShow);
        }
    };
    show("SafeArea/H12", bYoromeki);
    show("SafeArea/Joker", bRequireJoker);
    show("SafeArea/C3", bRequireJoker);
}

float UI_Title::TapAlpha(float t) {
    // The sine repeats every 3 seconds and the absolute value halves that: t = 0 gives 0, 0.75
    // gives 1, 1.5 gives 0 again.
    return std::fabs(std::sin(t * 2.0f * std::numbers::pi_v<float> / 3.0f));
}

void UI_Title::Update() {
    if (m_textTap != nullptr) {
        platform::Color color = m_textTap->color();
        color.a = TapAlpha(platform::Time::time());
        m_textTap->SetColor(color);
    }
}
