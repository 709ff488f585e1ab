/*
 * Flies a card in a straight line from where it stands to m_vecEnd, blending scale and colour on
 * the way. The caller fills in the public fields, then calls StartAnimation; on landing
 * m_OnEndAnimation reports m_nID and, if m_bAutoDestroy is set, the node is destroyed.
 */
#include "table/UI_DealingCard.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

namespace {

constexpr double kSlack = 1e-6;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

platform::Color Lerp(platform::Color a, platform::Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void UI_DealingCard::Build(platform::Node& node) {
    node.rect().sizeDelta = {100.0f, 140.0f};
    auto& image = node.AddComponent<platform::Image>();
    image.raycastTarget = false;
    image.drawWithoutSprite = false;
    node.AddComponent<UI_DealingCard>();
}

void UI_DealingCard::StartAnimation() {
    if (m_bFlying) {
        platform::Log::Error("アニメーションしている");
        return;
    }
    m_bFlying = true;
    StartTask(Flight());
}

// At a quarter of the flight time t is 0.25, so a scale going from 1 to 0.7 stands at 0.925. A
// flight time of 0 keeps t at 0 for one frame, then lands.
platform::Task UI_DealingCard::Flight() {
    const platform::Vector3 start3 = rect().localPosition();
    const platform::Vector2 start{start3.x, start3.y};
    const float startScale = rect().localScale.x;
    const double begin = platform::Time::timeAsDouble();
    for (double e = 0.0; e <= m_fTime + kSlack; e = platform::Time::timeAsDouble() - begin) {
        const float t =
            m_fTime > 0.0f ? static_cast<float>(std::clamp(e / m_fTime, 0.0, 1.0)) : 0.0f;
        rect().SetLocalPosition({Lerp(start.x, m_vecEnd.x, t), Lerp(start.y, m_vecEnd.y, t), 0});
        const float scale = Lerp(startScale, m_fEndScale, t);
        rect().localScale = {scale, scale, scale};
        if (platform::Image* image = GetImage()) {
            image->color = Lerp(m_StartColor, m_EndColor, t);
        }
        co_await platform::NextFrame{};
    }
    // The last frame in the loop may fall short of t = 1, so the end values are set exactly.
    rect().SetLocalPosition({m_vecEnd.x, m_vecEnd.y, 0.0f});
    rect().localScale = {m_fEndScale, m_fEndScale, m_fEndScale};
    if (platform::Image* image = GetImage()) {
        image->color = m_EndColor;
    }
    // Cleared before the report, so a listener already sees the card as landed; the node is
    // destroyed only after the listeners have run.
    m_bFlying = false;
    m_OnEndAnimation.Invoke(m_nID);
    if (m_bAutoDestroy) {
        node().Destroy();
    }
}
