/*
 * Measures a label by turning its style into runs and laying them out with the installed metrics,
 * or with an estimate when no provider is set.
 */
#include "platform/ui/TextMeasure.h"

#include "platform/ui/RichText.h"

namespace platform {
namespace {

std::function<TextMetrics()>& Provider() {
    static std::function<TextMetrics()> provider;
    return provider;
}

// Steps by whole UTF-8 characters, judged from the lead byte: at size 20, two ASCII letters and
// one three-byte character measure 10 + 10 + 20 = 40.
TextMetrics Estimate() {
    TextMetrics m;
    m.width = [](std::string_view text, float size) {
        float w = 0;
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            w += c < 0x80 ? size / 2 : size;
        }
        return w;
    };
    m.lineHeight = [](float size) { return size * 1.2f; };
    return m;
}

}  // namespace

// The provider is called on every request, so its answer may change between layouts.
TextMetrics TextMeasure::Metrics() {
    return Provider() ? Provider()() : Estimate();
}

void TextMeasure::SetMetrics(std::function<TextMetrics()> provider) {
    Provider() = std::move(provider);
}

LayoutResult TextMeasure::Layout(const TextStyle& style, float maxWidth) {
    const std::vector<TextRun> runs =
        style.richText ? RichText::Parse(style.markup, style.color, style.fontSize)
                       : std::vector<TextRun>{{style.markup, style.color, style.fontSize}};
    return TextLayout::Layout(runs, Metrics(), maxWidth, style.wrap, style.align);
}

Vector2 TextMeasure::PreferredSize(const TextStyle& style, float maxWidth) {
    const LayoutResult layout = Layout(style, maxWidth);
    // Spacing scales the full height, last line included: two lines of 24 at spacing 1.5 give 72.
    return {layout.width, layout.height * style.lineSpacing};
}

}  // namespace platform
