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

// Breaks styled runs into lines: at '\n' always, and when wrapping is on, before a word that
// would pass maxWidth. A word is a stretch of Latin letters; every other character (kana,
// kanji, suit marks) may be broken before, so Japanese wraps without spaces. Spaces at the end
// of a wrapped line are dropped. Alignment moves each line's pieces within maxWidth.
class TextLayout {
public:
    static LayoutResult Layout(const std::vector<TextRun>& runs, const TextMetrics& metrics,
                               float maxWidth, bool wrap, TextAlign align);
};

}  // namespace platform
