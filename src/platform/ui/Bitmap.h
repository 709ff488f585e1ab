#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

// A picture in memory: width × height pixels, four bytes each (r, g, b, a, straight alpha),
// rows top to bottom. Card pictures are drawn into bitmaps at start-up; the renderer turns a
// bitmap into a texture the first time it is drawn and keeps it while the bitmap lives.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h) * 4, 0) {}

    uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// A named picture with its size in canvas units (a card is 100 × 140 whatever its pixels).
// A border (units) makes it a nine-slice picture: the corners keep their size when the picture
// is stretched, the edges stretch along their length (rounded panels and buttons).
struct Sprite {
    std::string name;
    float width = 0.0f;
    float height = 0.0f;
    std::shared_ptr<const Bitmap> bitmap;
    float border = 0.0f;
};

// Anti-aliased filling of shapes given as an inside test, drawn "over" what is there.
class Raster {
public:
    // Every pixel of the box [x0, x1) × [y0, y1) is blended by the fraction of it that the
    // test (pixel coordinates) covers. A pixel whose corners and centre agree is taken as
    // wholly in or out; the others are sampled 4 × 4 times. Shapes thinner than a pixel may
    // therefore be lost; the card pictures keep every stroke above 1.5 pixels.
    template <typename F>
    static void Fill(Bitmap& target, float x0, float y0, float x1, float y1, const F& inside,
                     Color color);
    static void RoundedRect(Bitmap& target, float x, float y, float w, float h, float radius,
                            Color color);
    static void Circle(Bitmap& target, float cx, float cy, float r, Color color);
    // Draws src over target with its top-left corner at (x, y), its colour multiplied by tint;
    // rotated 180° about its centre when turned.
    static void Blit(Bitmap& target, const Bitmap& src, int x, int y, Color tint, bool turned);
    static void Blend(uint8_t* dst, Color color, float coverage);
    // The picture at another size, each new pixel the average of the area it covers (colours
    // weighted by alpha, so transparent edges do not darken).
    static Bitmap Resize(const Bitmap& src, int width, int height);

private:
    static void Span(int& lo, int& hi, float a, float b, int limit);
};

template <typename F>
void Raster::Fill(Bitmap& target, float x0, float y0, float x1, float y1, const F& inside,
                  Color color) {
    int ix0 = 0, ix1 = 0, iy0 = 0, iy1 = 0;
    Span(ix0, ix1, x0, x1, target.width);
    Span(iy0, iy1, y0, y1, target.height);
    if (ix1 <= ix0 || iy1 <= iy0) {
        return;
    }
    const int cols = ix1 - ix0 + 1;
    std::vector<uint8_t> above(static_cast<std::size_t>(cols));
    std::vector<uint8_t> below(static_cast<std::size_t>(cols));
    for (int x = ix0; x <= ix1; ++x) {
        above[x - ix0] = inside(float(x), float(iy0)) ? 1 : 0;
    }
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            below[x - ix0] = inside(float(x), float(y + 1)) ? 1 : 0;
        }
        for (int x = ix0; x < ix1; ++x) {
            const int i = x - ix0;
            const int corners = above[i] + above[i + 1] + below[i] + below[i + 1];
            const bool centre = inside(x + 0.5f, y + 0.5f);
            float coverage = 0.0f;
            if ((corners == 4 && centre) || (corners == 0 && !centre)) {
                coverage = corners == 4 ? 1.0f : 0.0f;
            } else {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        hits += inside(x + (sx + 0.5f) * 0.25f, y + (sy + 0.5f) * 0.25f) ? 1 : 0;
                    }
                }
                coverage = hits / 16.0f;
            }
            if (coverage > 0.0f) {
                Blend(target.At(x, y), color, coverage);
            }
        }
        above.swap(below);
    }
}

}  // namespace platform
