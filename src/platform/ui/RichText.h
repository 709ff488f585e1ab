#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

// One stretch of text with a single style, as the label's markup asked for it. Line breaks
// are kept inside the text ('\n'); the layout splits lines.
struct TextRun {
    std::string text;
    Color color;
    float size = 0.0f;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The label markup: <color=name>, <color=#RGB>, <color=#RGBA>, <color=#RRGGBB>,
// <color=#RRGGBBAA> ... </color>, <size=n> ... </size>, nested to any depth. Anything that is
// not one of these tags (an unknown name, a malformed colour, a stray closing tag, a lone '<')
// is shown as it was written, so a typo is visible instead of swallowing text.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view markup, Color baseColor, float baseSize);

    // The colour of a tag value: a known name or a '#' hexadecimal form; none otherwise.
    static std::optional<Color> ParseColor(std::string_view value);

    // The text without its recognised tags (what the label shows).
    static std::string PlainText(std::string_view markup);
};

}  // namespace platform
