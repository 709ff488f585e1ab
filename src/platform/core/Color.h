#pragma once

namespace platform {

// A colour as four floats in 0..1 (r, g, b, a), the form every widget tint and text tag uses.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform
