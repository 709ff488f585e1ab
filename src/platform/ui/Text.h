#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A label: markup text (RichText) laid out in its node's rectangle with alignment and
// wrapping, in the game's fonts. The renderer caches each distinct label, so a label that does
// not change costs one textured quad per frame. Labels do not catch the pointer.
class Text : public Component, public Graphic {
public:
    TextStyle style;

    const std::string& text() const { return style.markup; }
    void SetText(std::string markup) { style.markup = std::move(markup); }
    Color color() const { return style.color; }
    void SetColor(Color c) { style.color = c; }
    float fontSize() const { return style.fontSize; }
    void SetFontSize(float size) { style.fontSize = size; }
    void SetAlignment(TextAlign align, TextVAlign valign) {
        style.align = align;
        style.valign = valign;
    }

    void Render(DrawContext& context) override;
};

}  // namespace platform
