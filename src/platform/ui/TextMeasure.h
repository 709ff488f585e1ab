#pragma once

#include <functional>

#include "platform/core/Vector.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform {

// Measures labels outside drawing (widgets that size themselves to their text, such as speech
// bubbles and scroll contents). The window and off-screen backends install the metrics their
// renderer lays labels out with (the real fonts at the canvas's current scale), so a label
// measured here wraps and stacks as it is drawn; without them a fixed-pitch estimate is used
// (a character is one font size wide, Latin half of that).
class TextMeasure {
public:
    static LayoutResult Layout(const TextStyle& style, float maxWidth);
    // The size in units the label needs within maxWidth (its widest line, its total height).
    static Vector2 PreferredSize(const TextStyle& style, float maxWidth);
    static TextMetrics Metrics();
    // The provider of metrics in canvas units; an empty function restores the estimate.
    static void SetMetrics(std::function<TextMetrics()> provider);
};

}  // namespace platform
