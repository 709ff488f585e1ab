#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void Raster::Blend(uint8_t* dst, Color color, float coverage) {
    const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (sa <= 0.0f) {
        return;
    }
    const float da = dst[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    const float src[3] = {color.r, color.g, color.b};
    for (int i = 0; i < 3; ++i) {
        const float d = dst[i] / 255.0f;
        dst[i] = ToByte((src[i] * sa + d * da * (1.0f - sa)) / oa);
    }
    dst[3] = ToByte(oa);
}

void Raster::Span(int& lo, int& hi, float a, float b, int limit) {
    lo = std::max(0, static_cast<int>(std::floor(a)));
    hi = std::min(limit, static_cast<int>(std::ceil(b)));
}

void Raster::RoundedRect(Bitmap& target, float x, float y, float w, float h, float radius,
                         Color color) {
    const float r = std::min({radius, w / 2, h / 2});
    auto inside = [=](float px, float py) {
        const float cx = std::clamp(px, x + r, x + w - r);
        const float cy = std::clamp(py, y + r, y + h - r);
        const float dx = px - cx;
        const float dy = py - cy;
        return px >= x && px < x + w && py >= y && py < y + h && dx * dx + dy * dy <= r * r;
    };
    Fill(target, x, y, x + w, y + h, inside, color);
}

void Raster::Circle(Bitmap& target, float cx, float cy, float r, Color color) {
    auto inside = [=](float px, float py) {
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    };
    Fill(target, cx - r, cy - r, cx + r, cy + r, inside, color);
}

void Raster::Blit(Bitmap& target, const Bitmap& src, int x, int y, Color tint, bool turned) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            const int tx = x + sx;
            const int ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) {
                continue;
            }
            const uint8_t* p =
                turned ? src.At(src.width - 1 - sx, src.height - 1 - sy) : src.At(sx, sy);
            if (p[3] == 0) {
                continue;
            }
            const Color c{p[0] / 255.0f * tint.r, p[1] / 255.0f * tint.g, p[2] / 255.0f * tint.b,
                          tint.a};
            Blend(target.At(tx, ty), c, p[3] / 255.0f);
        }
    }
}

}  // namespace platform
