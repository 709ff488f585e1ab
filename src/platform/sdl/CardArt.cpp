/*
 * Paints playing cards into bitmaps from geometry and font glyphs. Positions are in card units,
 * with y growing downwards, and are multiplied by ppu to reach pixels. DrawAll calls the face,
 * joker, back and miniature painters and wraps their results as named sprites. Each painter starts
 * from Blank and then layers shapes, so later calls cover earlier ones. Corner and court elements
 * are repeated by a half turn about the card centre (50, 70), which is what the turned flag
 * serves.
 */
#include "platform/sdl/CardArt.h"

#include <array>
#include <cmath>
#include <memory>

namespace platform::sdl {
namespace {

constexpr Color kRed{0.80f, 0.06f, 0.12f, 1};
constexpr Color kBlack{0.08f, 0.08f, 0.11f, 1};
constexpr Color kPaper{0.995f, 0.995f, 0.985f, 1};
constexpr Color kEdge{0.55f, 0.55f, 0.58f, 1};
// The index is the suit number, so this order must match SuitColor and the cases in InSuit: 0
// spade, 1 heart, 2 diamond, 3 club.
constexpr const char* kSuitLetters = "shdc";
const std::array<const char*, 14> kRanks{"",  "A", "2", "3",  "4", "5", "6",
                                         "7", "8", "9", "10", "J", "Q", "K"};

Color SuitColor(int suit) {
    return suit == 1 || suit == 2 ? kRed : kBlack;
}

struct Pt {
    float x;
    float y;
};

// Even-odd test: a ray runs from the point towards larger x, and each edge it crosses flips the
// answer, so an odd number of crossings means inside. The polygon closes itself because j starts
// at the last point; an empty one skips the loop and gives false.
bool InPolygon(const std::vector<Pt>& poly, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // An edge counts only when its ends lie on different sides of y, which leaves out
        // horizontal edges and so keeps the divisor from being zero. For the edge (0, 0) to (10,
        // 10) and the point (2, 5) the crossing is at x = 5, and 2 < 5 flips the answer.
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            in = !in;
        }
    }
    return in;
}

// The classic heart curve, lobes up, point at (0, -1), lobes reaching y = 1.24.
bool HeartCurve(float x, float y) {
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

// The half-width grows with the square of the way down: 0.05 at v = from, 0.31 at v = 1. With from
// = 0.15, v = 0.575 gives t = 0.5 and a half-width of 0.115.
bool Stem(float u, float v, float from) {
    if (v < from || v > 1.0f) {
        return false;
    }
    const float t = (v - from) / (1.0f - from);
    return std::fabs(u) <= 0.05f + 0.26f * t * t;
}

// Suit marks in a box u, v in [-1, 1], v pointing down the picture.
bool InSuit(int suit, float u, float v) {
    switch (suit) {
        case 0:  // spade: an upturned heart on a flared stem
            // The shift puts the curve's point on the top edge: v = -1 gives -1.445 + 0.445 = -1.
            // The lobes end near v = 0.55, so the stem shows below them.
            return HeartCurve(u * 1.445f, v * 1.445f + 0.445f) || Stem(u, v, 0.15f);
        case 1:
            // The sign of v is flipped because the curve has y upwards. The mark fills the box in
            // height: v = -1 maps to 1.24, the lobes, and v = 1 to -1, the point.
            return HeartCurve(u * 1.12f, -v * 1.12f + 0.12f);
        case 2:
            return std::fabs(u) / 0.74f + std::fabs(v) <= 1.0f;
        default: {  // club: three leaves and a stem
            auto leaf = [&](float cx, float cy) {
                return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= 0.37f * 0.37f;
            };
            return leaf(0, -0.58f) || leaf(-0.5f, 0.08f) || leaf(0.5f, 0.08f) ||
                   (u * u + v * v <= 0.2f * 0.2f) || Stem(u, v, 0.05f);
        }
    }
}

// A suit mark of half-size r at (cx, cy) in units; turned marks point the other way.
void Suit(Bitmap& bmp, float ppu, int suit, float cx, float cy, float r, bool turned, Color color) {
    const float px = cx * ppu;
    const float py = cy * ppu;
    const float pr = r * ppu;
    // The test maps pixel positions back to the mark's own box, so InSuit needs no notion of size.
    // With r = 9.5 and ppu = 2, pr is 19 and a pixel 19 to the right of the centre has u = 1.
    Raster::Fill(
        bmp, px - pr, py - pr, px + pr, py + pr,
        [=](float x, float y) {
            float u = (x - px) / pr;
            float v = (y - py) / pr;
            if (turned) {
                u = -u;
                v = -v;
            }
            return InSuit(suit, u, v);
        },
        color);
}

// Text centred on (cx, cy) in units, glyph height `size` units.
void Label(Bitmap& bmp, FontManager& fonts, float ppu, const std::string& text, float cx, float cy,
           float size, Color color, bool turned) {
    const Bitmap glyphs = fonts.RenderBitmap(text, size * ppu, Color{1, 1, 1, 1});
    // RenderBitmap gives an empty bitmap when no glyph could be drawn; the label is then left out
    // while the rest of the card is still painted.
    if (glyphs.width == 0) {
        return;
    }
    const int x = static_cast<int>(std::lround(cx * ppu - glyphs.width / 2.0f));
    const int y = static_cast<int>(std::lround(cy * ppu - glyphs.height / 2.0f));
    Raster::Blit(bmp, glyphs, x, y, color, turned);
}

// The border is what remains of a full-size edge-coloured shape after a paper shape, 0.9 units
// smaller on each side, is laid over it. The inner radius shrinks by the same inset so that both
// corner arcs share a centre; radius must therefore exceed 0.9.
Bitmap Blank(float w, float h, float ppu, float radius) {
    Bitmap bmp(static_cast<int>(std::lround(w * ppu)), static_cast<int>(std::lround(h * ppu)));
    Raster::RoundedRect(bmp, 0, 0, w * ppu, h * ppu, radius * ppu, kEdge);
    const float inset = 0.9f * ppu;
    Raster::RoundedRect(bmp, inset, inset, w * ppu - 2 * inset, h * ppu - 2 * inset,
                        radius * ppu - inset, kPaper);
    return bmp;
}

void CornerIndices(Bitmap& bmp, FontManager& fonts, float ppu, const std::string& rank, int suit,
                   Color color) {
    const float rankSize = rank.size() > 1 ? 19.0f : 21.0f;
    for (bool turned : {false, true}) {
        // The second pass reflects each position through the card centre: the rank at (10.5, 13)
        // comes again at (89.5, 127), upside down.
        const float x = turned ? 100.0f - 10.5f : 10.5f;
        const float yRank = turned ? 140.0f - 13.0f : 13.0f;
        const float ySuit = turned ? 140.0f - 31.0f : 31.0f;
        Label(bmp, fonts, ppu, rank, x, yRank, rankSize, color, turned);
        Suit(bmp, ppu, suit, x, ySuit, 6.0f, turned, color);
    }
}

using Pip = std::array<float, 2>;

// Three columns, and rows at the top, centre and bottom, plus q1 and q2 at the thirds between top
// and bottom (about 55.7 and 84.3) for the nine and ten. Numbers outside 2 to 10 give an empty
// list; DrawFace draws the ace and the courts by other means.
std::vector<Pip> PipLayout(int number) {
    constexpr float L = 31, M = 50, R = 69;
    constexpr float T = 27, B = 113, C = 70;
    const float q1 = T + (B - T) / 3, q2 = T + 2 * (B - T) / 3;
    std::vector<Pip> pips;
    auto add = [&](std::initializer_list<Pip> list) { pips.insert(pips.end(), list); };
    switch (number) {
        case 2:
            add({{M, T}, {M, B}});
            break;
        case 3:
            add({{M, T}, {M, C}, {M, B}});
            break;
        case 4:
            add({{L, T}, {R, T}, {L, B}, {R, B}});
            break;
        case 5:
            add({{L, T}, {R, T}, {M, C}, {L, B}, {R, B}});
            break;
        case 6:
            add({{L, T}, {R, T}, {L, C}, {R, C}, {L, B}, {R, B}});
            break;
        case 7:
            add({{L, T}, {R, T}, {M, (T + C) / 2}, {L, C}, {R, C}, {L, B}, {R, B}});
            break;
        case 8:
            add({{L, T},
                 {R, T},
                 {M, (T + C) / 2},
                 {L, C},
                 {R, C},
                 {M, (C + B) / 2},
                 {L, B},
                 {R, B}});
            break;
        case 9:
            add({{L, T}, {R, T}, {L, q1}, {R, q1}, {M, C}, {L, q2}, {R, q2}, {L, B}, {R, B}});
            break;
        case 10:
            add({{L, T},
                 {R, T},
                 {M, (T + q1) / 2},
                 {L, q1},
                 {R, q1},
                 {L, q2},
                 {R, q2},
                 {M, (q2 + B) / 2},
                 {L, B},
                 {R, B}});
            break;
        default:
            break;
    }
    return pips;
}

// The framed half-picture of a court card, drawn upright in the top half and turned copy in
// the bottom half, as real court cards are.
void CourtHalf(Bitmap& bmp, FontManager& fonts, float ppu, int suit, int number, bool turned) {
    const Color color = SuitColor(suit);
    // Coordinates below are written for the upright half only; at() turns them about (50, 70), so
    // the letter at (50, 40) goes to (50, 100).
    auto at = [&](float x, float y) { return turned ? Pt{100 - x, 140 - y} : Pt{x, y}; };
    const Pt letter = at(50, 40);
    Label(bmp, fonts, ppu, kRanks[number], letter.x, letter.y, 32.0f, color, turned);
    const Pt mark = at(50, 58.5f);
    Suit(bmp, ppu, suit, mark.x, mark.y, 6.5f, turned, color);
    const Color gold{0.85f, 0.62f, 0.10f, 1};
    if (number == 13) {  // a crown
        std::vector<Pt> crown{at(36, 25),    at(36, 14), at(41, 19), at(45.5f, 11), at(50, 18),
                              at(54.5f, 11), at(59, 19), at(64, 14), at(64, 25)};
        for (auto& p : crown) {
            p = {p.x * ppu, p.y * ppu};
        }
        Raster::Fill(
            bmp, 0, 0, static_cast<float>(bmp.width), static_cast<float>(bmp.height),
            [&](float x, float y) { return InPolygon(crown, x, y); }, gold);
    } else if (number == 12) {  // a string of pearls
        for (int i = 0; i < 5; ++i) {
            const float dx = (i - 2) * 6.0f;
            // The pearls lie on a parabola that is highest in the middle: for the upright half y
            // is 17.9 at i = 2, 18.425 for its neighbours and 20 at the ends.
            const Pt p = at(50 + dx, 20 - 0.35f * (4 - (i - 2) * (i - 2)) * 1.5f);
            Raster::Circle(bmp, p.x * ppu, p.y * ppu, 2.4f * ppu, gold);
        }
    } else {  // a plume
        const Pt p = at(50, 19);
        Raster::Fill(
            bmp, (p.x - 10) * ppu, (p.y - 8) * ppu, (p.x + 10) * ppu, (p.y + 8) * ppu,
            [&](float x, float y) {
                const float u = (x / ppu - p.x) / 9.0f;
                const float v = (y / ppu - p.y) / 5.0f;
                // An ellipse cut off on the side facing the card's centre. The sign follows the
                // half: upright keeps y below 21.75, turned keeps y above 118.25.
                return u * u + v * v <= 1.0f && v * (turned ? -1.f : 1.f) < 0.55f;
            },
            gold);
    }
}

void CourtFace(Bitmap& bmp, FontManager& fonts, float ppu, int suit, int number) {
    const Color color = SuitColor(suit);
    Raster::RoundedRect(bmp, 21 * ppu, 5 * ppu, 58 * ppu, 130 * ppu, 3 * ppu, color);
    Raster::RoundedRect(bmp, 22.2f * ppu, 6.2f * ppu, 55.6f * ppu, 127.6f * ppu, 2 * ppu,
                        Color{1.0f, 0.96f, 0.84f, 1});
    Raster::Fill(
        bmp, 22 * ppu, 69.6f * ppu, 78 * ppu, 70.4f * ppu, [](float, float) { return true; },
        Color{color.r, color.g, color.b, 0.6f});
    CourtHalf(bmp, fonts, ppu, suit, number, false);
    CourtHalf(bmp, fonts, ppu, suit, number, true);
}

// Ten corners 36 degrees apart, alternating outer and inner radius. The first angle is -90
// degrees, which points up because y grows downwards: Star(50, 62, 30, 12) starts at (50, 32).
std::vector<Pt> Star(float cx, float cy, float outer, float inner) {
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = -static_cast<float>(M_PI) / 2 + i * static_cast<float>(M_PI) / 5;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void FillPolygonUnits(Bitmap& bmp, float ppu, std::vector<Pt> poly, Color color) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& p : poly) {
        p = {p.x * ppu, p.y * ppu};
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Raster::Fill(
        bmp, x0, y0, x1 + 1, y1 + 1, [&](float x, float y) { return InPolygon(poly, x, y); },
        color);
}

}  // namespace

// The number is padded to two digits: (1, 7) gives "h07" and (3, 13) gives "c13". The suit indexes
// the letters without a check, so it must be 0 to 3.
std::string CardArt::FaceName(int suit, int number) {
    std::string name(1, kSuitLetters[suit]);
    if (number < 10) {
        name += '0';
    }
    return name + std::to_string(number);
}

Bitmap CardArt::DrawFace(FontManager& fonts, int suit, int number, float ppu) {
    Bitmap bmp = Blank(CARD_WIDTH, CARD_HEIGHT, ppu, 7.0f);
    const Color color = SuitColor(suit);
    CornerIndices(bmp, fonts, ppu, kRanks[number], suit, color);
    if (number == 1) {
        Suit(bmp, ppu, suit, 50, 70, suit == 0 ? 27.0f : 22.0f, false, color);
        if (suit == 0) {  // the Almighty gets its traditional ring
            Raster::Fill(
                bmp, 10 * ppu, 30 * ppu, 90 * ppu, 110 * ppu,
                [&](float x, float y) {
                    const float d = std::hypot(x / ppu - 50, y / ppu - 70);
                    return d >= 35.0f && d <= 36.2f;
                },
                color);
        }
    } else if (number <= 10) {
        for (const auto& [x, y] : PipLayout(number)) {
            // Only pips below the middle are turned; the limit 70.5 keeps the centre row at y = 70
            // upright.
            Suit(bmp, ppu, suit, x, y, 9.5f, y > 70.5f, color);
        }
    } else {
        CourtFace(bmp, fonts, ppu, suit, number);
    }
    return bmp;
}

Bitmap CardArt::DrawJoker(FontManager& fonts, float ppu) {
    Bitmap bmp = Blank(CARD_WIDTH, CARD_HEIGHT, ppu, 7.0f);
    const std::array<const char*, 5> letters{"J", "O", "K", "E", "R"};
    for (bool turned : {false, true}) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const float x = turned ? 100 - 9.0f : 9.0f;
            const float y = 10.0f + 10.5f * static_cast<float>(i);
            Label(bmp, fonts, ppu, letters[i], x, turned ? 140 - y : y, 11.0f, kBlack, turned);
        }
    }
    FillPolygonUnits(bmp, ppu, Star(50, 62, 30, 12), Color{0.86f, 0.62f, 0.08f, 1});
    // The smaller star covers the middle of the gold one and leaves a gold rim, so this order
    // matters.
    FillPolygonUnits(bmp, ppu, Star(50, 62, 22, 9), kRed);
    Raster::Circle(bmp, 50 * ppu, 62 * ppu, 5 * ppu, Color{0.12f, 0.22f, 0.62f, 1});
    Label(bmp, fonts, ppu, "JOKER", 50, 106, 17.0f, kBlack, false);
    return bmp;
}

Bitmap CardArt::DrawBack(float ppu) {
    Bitmap bmp = Blank(CARD_WIDTH, CARD_HEIGHT, ppu, 7.0f);
    const Color navy{0.10f, 0.17f, 0.47f, 1};
    const Color light{0.36f, 0.50f, 0.85f, 1};
    const float m = 5.5f * ppu;
    const float w = bmp.width - 2 * m;
    const float h = bmp.height - 2 * m;
    Raster::RoundedRect(bmp, m, m, w, h, 4 * ppu, navy);
    // A diagonal lattice inside the border.
    const float cell = 8.0f * ppu;
    Raster::Fill(
        bmp, m + ppu, m + ppu, m + w - ppu, m + h - ppu,
        [&](float x, float y) {
            const float a = std::fmod(x + y, cell);
            // fmod keeps the sign of its first argument, and a negative result would always pass
            // the test below. The offset of 1000 cells prevents that: with cell = 16, x = 10 and y
            // = 30, plain fmod gives -4, while here 15980 leaves 12 and no line is drawn.
            const float b = std::fmod(x - y + 1000 * cell, cell);
            return a < 0.9f * ppu || b < 0.9f * ppu;
        },
        light);
    const float cx = 50 * ppu;
    const float cy = 70 * ppu;
    Raster::Fill(
        bmp, cx - 26 * ppu, cy - 34 * ppu, cx + 26 * ppu, cy + 34 * ppu,
        [&](float x, float y) {
            const float u = (x - cx) / (24 * ppu);
            const float v = (y - cy) / (32 * ppu);
            return u * u + v * v <= 1.0f;
        },
        Color{1, 1, 1, 1});
    // The navy oval is 3 units smaller each way than the white one under it, which leaves a white
    // ring; the white spade then goes on top.
    Raster::Fill(
        bmp, cx - 26 * ppu, cy - 34 * ppu, cx + 26 * ppu, cy + 34 * ppu,
        [&](float x, float y) {
            const float u = (x - cx) / (21 * ppu);
            const float v = (y - cy) / (29 * ppu);
            return u * u + v * v <= 1.0f;
        },
        navy);
    Suit(bmp, ppu, 0, 50, 70, 13, false, Color{1, 1, 1, 1});
    return bmp;
}

Bitmap CardArt::DrawSmall(FontManager& fonts, int suit, int number, float ppu) {
    Bitmap bmp = Blank(SMALL_WIDTH, SMALL_HEIGHT, ppu, 4.0f);
    const Color color = SuitColor(suit);
    if (number == 0) {
        Suit(bmp, ppu, suit, 20, 28, 13, false, color);
    } else {
        Label(bmp, fonts, ppu, kRanks[number], 20, 17, number == 10 ? 20.0f : 23.0f, color, false);
        Suit(bmp, ppu, suit, 20, 40, 9, false, color);
    }
    return bmp;
}

// Yields 78 sprites: 52 faces, the joker, the back, and six miniatures for each suit. Every sprite
// carries its size in units, so ppu changes only the bitmap behind it.
std::vector<Sprite> CardArt::DrawAll(FontManager& fonts, float ppu) {
    std::vector<Sprite> sprites;
    auto add = [&](std::string name, Bitmap bmp, float w, float h) {
        sprites.push_back({std::move(name), w, h, std::make_shared<const Bitmap>(std::move(bmp))});
    };
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 1; number <= 13; ++number) {
            add(FaceName(suit, number), DrawFace(fonts, suit, number, ppu), CARD_WIDTH,
                CARD_HEIGHT);
        }
    }
    add("x01", DrawJoker(fonts, ppu), CARD_WIDTH, CARD_HEIGHT);
    add("z01", DrawBack(ppu), CARD_WIDTH, CARD_HEIGHT);
    for (int suit = 0; suit < 4; ++suit) {
        for (int number : {1, 10, 11, 12, 13}) {
            add(FaceName(suit, number) + "-s", DrawSmall(fonts, suit, number, ppu), SMALL_WIDTH,
                SMALL_HEIGHT);
        }
        add(std::string(1, kSuitLetters[suit]), DrawSmall(fonts, suit, 0, ppu), SMALL_WIDTH,
            SMALL_HEIGHT);
    }
    return sprites;
}

}  // namespace platform::sdl
