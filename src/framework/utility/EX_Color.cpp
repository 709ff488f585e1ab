#include "framework/utility/EX_Color.h"

#include <algorithm>

platform::Color EX_Color::ChangeAlpha(const platform::Color& color, float fAlpha) {
    platform::Color result = color;
    // A NaN alpha would pass through std::clamp; take it as fully transparent.
    result.a = fAlpha >= 0.0f ? std::min(fAlpha, 1.0f) : 0.0f;
    return result;
}

platform::Color EX_Color::RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return platform::Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
