/*
 * Moves a card view in a straight line between two screen points while blending its scale and
 * colour. StartMoveAnimation turns both points into local positions, sets m_bMove and hands the
 * Move task to the enclosing UI_FieldCards, or to the slot itself if there is none. Move redraws
 * through ApplyMove once a frame, writes the exact end values, then notifies the listeners and
 * frees the slot for another move.
 */
#include "table/UI_FieldCard.h"

#include <algorithm>

#include "framework/ui/Utility.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "table/UI_FieldCards.h"

namespace {

// Lets a frame that falls right on the duration still count despite rounding in the time
// difference.
constexpr double kSlack = 1e-6;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

UI_FieldCard::UI_FieldCard() : m_pAlive(std::make_shared<bool>(true)) {}

// Move may be suspended in a task owned by the area; it holds its own share of this flag and can
// still read it once the slot is gone.
UI_FieldCard::~UI_FieldCard() {
    *m_pAlive = false;
}

void UI_FieldCard::Build(platform::Node& node) {
    node.rect().sizeDelta = {100.0f, 140.0f};
    auto& image = node.AddComponent<platform::Image>();
    image.raycastTarget = false;
    image.drawWithoutSprite = false;
    node.AddComponent<UI_FieldCard>();
}

void UI_FieldCard::StartMoveAnimation(platform::Vector2 vecStartScrPos,
                                      platform::Vector2 vecEndScrPos, float startScale,
                                      float endScale, platform::Color StartColor,
                                      platform::Color EndColor, float fTime, bool putOutOnEnd) {
    if (m_bMove) {
        platform::Log::Error("アニメーションしている");
        return;
    }
    m_bMove = true;
    MoveParam param{Utility::GetUILocalPosAtScreenPoint(rect(), vecStartScrPos),
                    Utility::GetUILocalPosAtScreenPoint(rect(), vecEndScrPos),
                    startScale,
                    endScale,
                    StartColor,
                    EndColor,
                    fTime,
                    putOutOnEnd};
    platform::Component* owner = node().GetComponentInParent<UI_FieldCards>();
    if (owner == nullptr) {
        owner = this;
    }
    owner->StartTask(Move(param, m_pAlive));
}

void UI_FieldCard::StartMoveAnimation(platform::Vector2 vecStartScrPos,
                                      platform::Vector2 vecEndScrPos, platform::Color StartColor,
                                      platform::Color EndColor, float fTime, bool putOutOnEnd) {
    StartMoveAnimation(vecStartScrPos, vecEndScrPos, 1.0f, 1.0f, StartColor, EndColor, fTime,
                       putOutOnEnd);
}

void UI_FieldCard::PutOutofView() {
    rect().SetLocalPosition({10000.0f, 0.0f, 0.0f});
}

void UI_FieldCard::ApplyMove(const MoveParam& param, float t) {
    rect().SetLocalPosition(
        {Lerp(param.start.x, param.end.x, t), Lerp(param.start.y, param.end.y, t), 0.0f});
    // A sweep from scale 1.0 to 0.3 shows 0.65 at t = 0.5.
    const float scale = Lerp(param.startScale, param.endScale, t);
    rect().localScale = {scale, scale, scale};
    if (platform::Image* image = GetImage()) {
        image->color = {Lerp(param.startColor.r, param.endColor.r, t),
                        Lerp(param.startColor.g, param.endColor.g, t),
                        Lerp(param.startColor.b, param.endColor.b, t),
                        Lerp(param.startColor.a, param.endColor.a, t)};
    }
}

platform::Task UI_FieldCard::Move(MoveParam param, std::shared_ptr<bool> alive) {
    const double start = platform::Time::timeAsDouble();
    for (double e = 0.0; e <= param.fTime + kSlack; e = platform::Time::timeAsDouble() - start) {
        // A duration of 0 draws the start values for one frame, then goes to the end values below.
        const double t = param.fTime > 0.0f ? e / param.fTime : 0.0;
        ApplyMove(param, static_cast<float>(std::clamp(t, 0.0, 1.0)));
        co_await platform::NextFrame{};
        // Must come before any member is touched, since the slot may have been destroyed during
        // the wait.
        if (!*alive) {
            co_return;
        }
    }
    // The last frame drawn can lie short of the end, so the end values are set outright.
    rect().SetLocalPosition({param.end.x, param.end.y, 0.0f});
    rect().localScale = {param.endScale, param.endScale, param.endScale};
    if (platform::Image* image = GetImage()) {
        image->color = param.endColor;
    }
    if (param.putOutOnEnd) {
        PutOutofView();
    }
    // m_bMove is still true here, so a listener that tries to start a new move on this slot is
    // refused.
    m_OnEndAnimation.Invoke();
    m_OnEndAnimation.RemoveAllListeners();
    m_bMove = false;
}
