/*
 * Drives the overlay's colour with one coroutine task, which steps the child image's colour each
 * frame. The image starts hidden, and a fade does not show it, so callers also need
 * SetImage(true). Without the child image, the setters and fades do nothing.
 */
#include "framework/singleton/UI_Fade.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

void UI_Fade::Awake() {
    UI_ResidentBase<UI_Fade>::Awake();
    platform::Node* child = node().FindChild("Image");
    m_image = child != nullptr ? child->GetComponent<platform::Image>() : nullptr;
    if (m_image == nullptr) {
        platform::Log::Error("UI_Fade: Imageは無効");
        return;
    }
    SetImage(false);
}

void UI_Fade::SetImage(bool bActive) {
    if (m_image != nullptr) {
        m_image->node().SetActive(bActive);
    }
}

platform::Color UI_Fade::FADE_COLOR() const {
    return m_image != nullptr ? m_image->color : platform::Color{};
}

void UI_Fade::SetFADE_COLOR(platform::Color color) {
    if (m_image != nullptr) {
        m_image->color = color;
    }
}

void UI_Fade::FadeColor(platform::Color color, float fTime) {
    // Two running fades would both write the image colour each frame, so the old one ends first.
    StopTask(m_nFadeTask);
    m_nFadeTask = StartTask(FadeColorAnime({fTime, color}));
}

void UI_Fade::FadeAlpha(float fAlpha, float fTime) {
    // Red, green and blue come from the image as it is now, so interrupting a colour fade freezes
    // them at their halfway values.
    platform::Color color = FADE_COLOR();
    color.a = fAlpha;
    FadeColor(color, fTime);
}

// The arguments are taken by value so that they live in the coroutine frame across frames. With
// fTime 0.1 and frames of 0.04, the fractions shown are 0, 0.4 and 0.8, then the exact target.
platform::Task UI_Fade::FadeColorAnime(FadeColorAnimeArgs args) {
    if (m_image == nullptr) {
        co_return;
    }
    const platform::Color c0 = m_image->color;
    float tau = 0.0f;
    while (true) {
        if (tau > args.fTime) {
            m_image->color = args.color;
            co_return;
        }
        // A fade of length 0 shows the start colour for one frame, like any other.
        const float f = args.fTime > 0.0f ? std::clamp(tau / args.fTime, 0.0f, 1.0f) : 0.0f;
        m_image->color = {c0.r + (args.color.r - c0.r) * f, c0.g + (args.color.g - c0.g) * f,
                          c0.b + (args.color.b - c0.b) * f, c0.a + (args.color.a - c0.a) * f};
        tau += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    }
}
