#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/RichText.h"

namespace platform {

enum class TextAlign : int32_t { Left = 0, Center = 1, Right = 2 };
enum class TextVAlign : int32_t { Top = 0, Middle = 1, Bottom = 2 };

// What a layout needs to know about the font: the width of a piece of text at a size, and the
// height of a line at a size. The SDL font manager answers with real glyph metrics; tests use
// a fixed-pitch stand-in.
struct TextMetrics {
    std::function<float(std::string_view text, float size)> width;
    std::function<float(float size)> lineHeight;
};

// One piece of a laid-out line: a stretch of one style, at x from the line's left edge.
struct LayoutPiece {
    std::string text;
    Color color;
    float size = 0.0f;
    float x = 0.0f;
    float width = 0.0f;
};

struct LayoutLine {
    std::vector<LayoutPiece> pieces;
    float width = 0.0f;
    float height = 0.0f;
    float y = 0.0f;  // top of the line, from the top of the text block
};

struct LayoutResult {
    std::vector<LayoutLine> lines;
    float width = 0.0f;
    float height = 0.0f;
};

// Breaks styled runs into lines: at '\n' always, and when wrapping is on, at the last place
// before maxWidth where the Unicode line breaking rules (UAX #14, ICU's strict Japanese rules,
// "ja@lb=strict") allow a break. Japanese wraps without spaces, but no line starts with closing
// punctuation (。、」）), an iteration mark, a small kana or the prolonged sound mark, none ends
// with an opening bracket, and Latin words and numbers stay whole. A unit wider than a line is
// broken between grapheme clusters, so nothing passes maxWidth but a single cluster. The rules
// see through style changes (a coloured bracket still sticks to its word). Spaces at the end of
// a wrapped line are dropped. Widths are the metrics' widths of each Latin word and each other
// character, added up. Alignment moves each line's pieces within maxWidth.
class TextLayout {
public:
    static LayoutResult Layout(const std::vector<TextRun>& runs, const TextMetrics& metrics,
                               float maxWidth, bool wrap, TextAlign align);
};

}  // namespace platform
