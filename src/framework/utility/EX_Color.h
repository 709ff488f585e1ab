#pragma once

#include <cstdint>

#include "platform/core/Color.h"

// Colour helpers for tints.
class EX_Color {
public:
    // The colour with its alpha replaced by fAlpha limited to 0..1.
    static platform::Color ChangeAlpha(const platform::Color& color, float fAlpha);
    // A colour from byte components: (r/255, g/255, b/255, a/255).
    static platform::Color RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};
