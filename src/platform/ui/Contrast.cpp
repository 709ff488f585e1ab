#include "platform/ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Colours end up as bytes on screen; aiming a little above the asked ratio keeps it after
// rounding.
constexpr float kRoundingMargin = 0.05f;
constexpr int kSearchSteps = 20;
constexpr float kLightRatio = 7.0f;
constexpr float kHueRoom = 0.6f;

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Color Mix(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

}  // namespace

Color Contrast::Over(Color top, Color bottom) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + bottom.r * (1.0f - a), top.g * a + bottom.g * (1.0f - a),
            top.b * a + bottom.b * (1.0f - a), bottom.a};
}

float Contrast::Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast::Ratio(Color ink, Color backdrop) {
    const float a = Luminance(Over(ink, backdrop));
    const float b = Luminance(backdrop);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

Color Contrast::Readable(Color ink, Color backdrop, float ratio) {
    if (Ratio(ink, backdrop) >= ratio) {
        return ink;
    }
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const bool lighten = Ratio(white, backdrop) >= Ratio(black, backdrop);
    const Color far = lighten ? white : black;
    float goal = ratio;
    if (lighten) {
        // Inks lightened only to the bare minimum look greyed out beside white text; they go
        // further while enough room is left before white for their hue to show.
        goal = std::max(ratio, std::min(kLightRatio, kHueRoom * Ratio(white, backdrop)));
    }
    goal += kRoundingMargin;
    if (Ratio(far, backdrop) < goal) {
        return far;
    }
    // The ratio grows steadily on the way to the far end: halve the step towards the least
    // change that reads.
    float low = 0.0f;
    float high = 1.0f;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float mid = (low + high) / 2.0f;
        (Ratio(Mix(ink, far, mid), backdrop) >= goal ? high : low) = mid;
    }
    return Mix(ink, far, high);
}

void Contrast::MakeReadable(std::vector<TextRun>& runs, Color backdrop, float ratio) {
    for (TextRun& run : runs) {
        run.color = Readable(run.color, backdrop, ratio);
    }
}

}  // namespace platform
