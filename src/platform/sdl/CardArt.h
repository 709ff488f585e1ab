#pragma once

#include <string>
#include <vector>

#include "platform/sdl/FontManager.h"
#include "platform/ui/Bitmap.h"

namespace platform::sdl {

// Draws the playing-card pictures: the 52 faces (s01 … c13), the Joker (x01), the back (z01),
// the miniatures of the Aces and picture cards ("s13-s") and the suit-only miniatures ("s").
// Faces are 100 × 140 units, miniatures 40 × 56; pixelsPerUnit sets the sharpness.
class CardArt {
public:
    static constexpr float CARD_WIDTH = 100.0f;
    static constexpr float CARD_HEIGHT = 140.0f;
    static constexpr float SMALL_WIDTH = 40.0f;
    static constexpr float SMALL_HEIGHT = 56.0f;

    static std::vector<Sprite> DrawAll(FontManager& fonts, float pixelsPerUnit);

    // suit 0..3 (spade, heart, diamond, club), number 1..13.
    static Bitmap DrawFace(FontManager& fonts, int suit, int number, float pixelsPerUnit);
    static Bitmap DrawJoker(FontManager& fonts, float pixelsPerUnit);
    static Bitmap DrawBack(float pixelsPerUnit);
    // number 0 draws the suit-only miniature.
    static Bitmap DrawSmall(FontManager& fonts, int suit, int number, float pixelsPerUnit);

    static std::string FaceName(int suit, int number);
};

}  // namespace platform::sdl
