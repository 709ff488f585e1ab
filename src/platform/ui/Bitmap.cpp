/*
 * Paints shapes and pictures into byte bitmaps on the CPU and resizes them. RoundedRect and Circle
 * hand an inside test to Fill, which gets its pixel range from Span and passes each covered pixel
 * to Blend; Blit calls Blend directly. Resize goes its own way, writing averaged pixels to a new
 * bitmap. Stored pixels keep straight alpha, so both Blend and Resize multiply by alpha before
 * mixing and divide it out again afterwards.
 */
#include "platform/ui/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Half-covered white over opaque black gives sa 0.5 and oa 1, so each channel becomes 127.5,
// rounded to 128, and alpha stays 255.
void Raster::Blend(uint8_t* dst, Color color, float coverage) {
    const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
    // Past this return sa is above zero, and oa is at least sa, so the division by oa below cannot
    // be by zero.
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

namespace {

// The source pixels (with weights) that one output pixel covers along one axis.
struct Taps {
    std::vector<int> first;
    std::vector<std::vector<float>> weights;
};

Taps AreaTaps(int srcSize, int dstSize) {
    Taps taps;
    const float ratio = static_cast<float>(srcSize) / dstSize;
    for (int d = 0; d < dstSize; ++d) {
        const float a = d * ratio;
        const float b = std::max(a + 1e-4f, (d + 1) * ratio);
        const int i0 = static_cast<int>(std::floor(a));
        // Rounding in (d + 1) * ratio can push the ceiling one past the source; the limit keeps
        // Resize from reading outside it.
        const int i1 = std::min(srcSize, static_cast<int>(std::ceil(b)));
        std::vector<float> w;
        for (int i = i0; i < i1; ++i) {
            w.push_back((std::min(b, float(i + 1)) - std::max(a, float(i))) / (b - a));
        }
        taps.first.push_back(i0);
        taps.weights.push_back(std::move(w));
    }
    return taps;
}

}  // namespace

Bitmap Raster::Resize(const Bitmap& src, int width, int height) {
    Bitmap out(std::max(1, width), std::max(1, height));
    // An empty source has nothing to average, so the result stays fully transparent. Requested
    // sizes below 1 have already become 1.
    if (src.width == 0 || src.height == 0) {
        return out;
    }
    const Taps xs = AreaTaps(src.width, out.width);
    const Taps ys = AreaTaps(src.height, out.height);
    // Rows first (premultiplied floats), then columns.
    std::vector<float> rows(static_cast<std::size_t>(out.width) * src.height * 4, 0.0f);
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < xs.weights[x].size(); ++k) {
                const uint8_t* p = src.At(xs.first[x] + static_cast<int>(k), y);
                // Colour is weighted by alpha as well as area. Opaque red averaged equally with a
                // clear pixel sums to red 127.5 and alpha 0.5; dividing below restores red 255 at
                // half alpha.
                const float w = xs.weights[x][k] * p[3] / 255.0f;
                acc[0] += p[0] * w;
                acc[1] += p[1] * w;
                acc[2] += p[2] * w;
                acc[3] += xs.weights[x][k] * p[3];
            }
            float* r = &rows[(static_cast<std::size_t>(y) * out.width + x) * 4];
            std::copy(acc, acc + 4, r);
        }
    }
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < ys.weights[y].size(); ++k) {
                const float* r =
                    &rows[(static_cast<std::size_t>(ys.first[y] + static_cast<int>(k)) * out.width +
                           x) *
                          4];
                for (int c = 0; c < 4; ++c) {
                    acc[c] += r[c] * ys.weights[y][k];
                }
            }
            uint8_t* d = out.At(x, y);
            const float alpha = acc[3] / 255.0f;  // 0..1; colours are 0..255 times alpha
            for (int c = 0; c < 3; ++c) {
                d[c] = alpha > 0.0f ? ToByte(acc[c] / alpha / 255.0f) : 0;
            }
            d[3] = ToByte(alpha);
        }
    }
    return out;
}

// Rounds outwards so that partly covered edge pixels are kept, then clips to the target: -0.5 to
// 3.2 with limit 10 gives 0 to 4. A shape wholly outside ends with hi not above lo, which Fill
// treats as nothing to draw.
void Raster::Span(int& lo, int& hi, float a, float b, int limit) {
    lo = std::max(0, static_cast<int>(std::floor(a)));
    hi = std::min(limit, static_cast<int>(std::ceil(b)));
}

void Raster::RoundedRect(Bitmap& target, float x, float y, float w, float h, float radius,
                         Color color) {
    // The cap keeps the clamp bounds below in order. A 100 × 40 box with radius 30 gets 20, making
    // its short ends half circles.
    const float r = std::min({radius, w / 2, h / 2});
    auto inside = [=](float px, float py) {
        // The nearest point of the box shrunk by r; only in the corner areas do both dx and dy
        // differ from zero, which is what rounds them.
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
            // The tint's alpha travels in the colour and the source's alpha as coverage; Blend
            // multiplies the two.
            const Color c{p[0] / 255.0f * tint.r, p[1] / 255.0f * tint.g, p[2] / 255.0f * tint.b,
                          tint.a};
            Blend(target.At(tx, ty), c, p[3] / 255.0f);
        }
    }
}

}  // namespace platform
