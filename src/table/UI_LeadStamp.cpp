/*
 * Draws a seal in code and animates it onto a field card. StampAnime is a coroutine: it moves the
 * stamp's node under the card, points the alpha follower at the card's image, then fades the stamp
 * in while shrinking it, one step per frame.
 */
#include "table/UI_LeadStamp.h"

#include <algorithm>
#include <memory>

#include "framework/singleton/UI_SyncImageAlpha.h"
#include "platform/engine/Time.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Image.h"
#include "table/UI_FieldCard.h"

namespace {

// Keeps a frame that lands on the end time inside the loop despite rounding.
constexpr double kSlack = 1e-6;
constexpr int kStampPixels = 64;
constexpr float kStampSize = 40.0f;

// A red seal: a disc with a white ring inside.
std::shared_ptr<const platform::Sprite> StampSprite() {
    // Drawn on the first call only; later stamps share the same sprite.
    static const std::shared_ptr<const platform::Sprite> sprite = [] {
        auto bitmap = std::make_shared<platform::Bitmap>(kStampPixels, kStampPixels);
        const float c = kStampPixels * 0.5f;
        const platform::Color red{0.80f, 0.10f, 0.12f, 1.0f};
        // Three discs painted over each other, with radii 31, 23.04 and 18.56 pixels around the
        // centre at 32; a white ring about 4.5 pixels wide remains.
        platform::Raster::Circle(*bitmap, c, c, c - 1.0f, red);
        platform::Raster::Circle(*bitmap, c, c, c * 0.72f, {1, 1, 1, 1});
        platform::Raster::Circle(*bitmap, c, c, c * 0.58f, red);
        auto s = std::make_shared<platform::Sprite>();
        s->name = "lead_stamp";
        s->width = kStampSize;
        s->height = kStampSize;
        s->bitmap = std::move(bitmap);
        return std::shared_ptr<const platform::Sprite>(std::move(s));
    }();
    return sprite;
}

}  // namespace

void UI_LeadStamp::Build(platform::Node& node) {
    // The offset it keeps on every card: the card's upper left corner.
    node.rect().sizeDelta = {kStampSize, kStampSize};
    node.rect().anchoredPosition = {-30.0f, 48.0f};
    auto& image = node.AddComponent<platform::Image>();
    image.raycastTarget = false;
    image.SetSprite(StampSprite());
    node.AddComponent<UI_SyncImageAlpha>();
    node.AddComponent<UI_LeadStamp>();
}

platform::Task UI_LeadStamp::StampAnime(UI_FieldCard& ui_fc, float speedMultiplier) {
    node().SetParent(ui_fc.node());
    if (auto* sync = GetComponent<UI_SyncImageAlpha>()) {
        sync->target = ui_fc.GetImage();
    }
    platform::Image* image = GetComponent<platform::Image>();
    const double d = static_cast<double>(speedMultiplier) * STAMP_TIME;
    const double start = platform::Time::timeAsDouble();
    for (double e = 0.0; e <= d + kSlack; e = platform::Time::timeAsDouble() - start) {
        // A duration of 0 counts as finished at once, which also avoids dividing by zero.
        const float t = d > 0.0 ? static_cast<float>(std::clamp(e / d, 0.0, 1.0)) : 1.0f;
        if (image != nullptr) {
            image->color = {1.0f, 1.0f, 1.0f, t};
        }
        // Shrinks from 1.5 to 1; halfway it is 1.25.
        const float scale = 1.5f - 0.5f * t;
        rect().localScale = {scale, scale, scale};
        co_await platform::NextFrame{};
    }
    // Frames seldom hit the end time exactly, so the loop may stop short of t = 1; the final look
    // is set here.
    rect().localScale = {1.0f, 1.0f, 1.0f};
    if (image != nullptr) {
        image->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
}
