#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/RichText.h"

namespace platform {

// Legibility of text as the screen shows it, by the WCAG 2 contrast ratio: 1 (no contrast) to
// 21 (black on white). Text needs 4.5, large text (24 units and up) 3.
class Contrast {
public:
    static constexpr float MIN_TEXT_RATIO = 4.5f;
    static constexpr float MIN_LARGE_TEXT_RATIO = 3.0f;
    static constexpr float LARGE_TEXT_SIZE = 24.0f;

    // `top` painted over `bottom` with top's alpha; the result has bottom's alpha.
    static Color Over(Color top, Color bottom);
    // The relative luminance of the opaque colour (0 black .. 1 white).
    static float Luminance(Color c);
    // The ratio of `ink`, painted over the opaque `backdrop`, against that backdrop.
    static float Ratio(Color ink, Color backdrop);
    // `ink` as it stands when it reaches `ratio` on `backdrop`; otherwise it is lightened (on a
    // dark backdrop) or darkened (on a light one) just enough, so that its hue stays and inks
    // that differ in hue, such as the red and the black suits, stay apart.
    static Color Readable(Color ink, Color backdrop, float ratio = MIN_TEXT_RATIO);
    // Readable for every run of a label.
    static void MakeReadable(std::vector<TextRun>& runs, Color backdrop,
                             float ratio = MIN_TEXT_RATIO);
};

}  // namespace platform
