/*
 * Draws the whole card set once and checks the names, sizes and pixel colours of the result. The
 * fixture builds its font manager and sprite list before the first test, and the tests share them
 * and only read them. Find looks up a sprite by name, and Measure reduces its bitmap to counts of
 * red and dark pixels that can be compared.
 */
#include "platform/sdl/CardArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace platform::sdl {
namespace {

// Counts pixels that are clearly red (hearts, diamonds) or clearly dark (spades, clubs).
struct Ink {
    int red = 0;
    int dark = 0;
};

Ink Measure(const Bitmap& b) {
    Ink ink;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const uint8_t* p = b.At(x, y);
            // Mostly transparent pixels, such as the rounded corners, carry no visible ink
            // whatever their colour bytes say.
            if (p[3] < 200) {
                continue;
            }
            // For example, (200, 30, 40) counts as red and (20, 20, 20) as dark, while white
            // counts as neither. No pixel can be both.
            ink.red += (p[0] > 150 && p[1] < 60 && p[2] < 80) ? 1 : 0;
            ink.dark += (p[0] < 60 && p[1] < 60 && p[2] < 60) ? 1 : 0;
        }
    }
    return ink;
}

class CardArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_fonts = new FontManager();
        s_fonts->Init();
        s_sprites = new std::vector<Sprite>(CardArt::DrawAll(*s_fonts, 1.0f));
    }
    static void TearDownTestSuite() {
        delete s_sprites;
        delete s_fonts;
    }
    // The result points into s_sprites, so it is valid only until the suite is torn down; it is
    // null when no name matches.
    static const Sprite* Find(const std::string& name) {
        for (const auto& s : *s_sprites) {
            if (s.name == name) {
                return &s;
            }
        }
        return nullptr;
    }
    static FontManager* s_fonts;
    static std::vector<Sprite>* s_sprites;
};
FontManager* CardArtTest::s_fonts = nullptr;
std::vector<Sprite>* CardArtTest::s_sprites = nullptr;

TEST_F(CardArtTest, EveryPictureNameIsDrawnOnce) {
    std::set<std::string> names;
    for (const auto& s : *s_sprites) {
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        ASSERT_TRUE(s.bitmap);
        EXPECT_EQ(s.bitmap->width, static_cast<int>(s.width));
        EXPECT_EQ(s.bitmap->height, static_cast<int>(s.height));
    }
    for (const char* name : {"s01", "h12", "c03", "d13", "x01", "z01", "s13-s", "h01-s", "d10-s",
                             "c11-s", "s", "h", "d", "c"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
    EXPECT_FALSE(names.count("s02-s"));
    // The total of 78 catches surplus names that the spot checks above would miss.
    EXPECT_EQ(names.size(), 52u + 2u + 20u + 4u);
    EXPECT_EQ(Find("s01")->width, 100.0f);
    EXPECT_EQ(Find("s01")->height, 140.0f);
}

TEST_F(CardArtTest, RedAndBlackSuitsAndADistinctBack) {
    for (const char* name : {"h05", "d09", "h12"}) {
        const Ink ink = Measure(*Find(name)->bitmap);
        EXPECT_GT(ink.red, 300) << name;
        EXPECT_LT(ink.dark, 50) << name;
    }
    for (const char* name : {"s05", "c09", "s12"}) {
        const Ink ink = Measure(*Find(name)->bitmap);
        EXPECT_GT(ink.dark, 300) << name;
        EXPECT_EQ(ink.red, 0) << name;
    }
    const Bitmap& back = *Find("z01")->bitmap;
    // On a 100 by 140 bitmap this samples (25, 46), well inside the border.
    const uint8_t* centreLeft = back.At(back.width / 4, back.height / 3);
    EXPECT_LT(centreLeft[0], 120);  // the back is blue where faces are white
    EXPECT_GT(centreLeft[2], 100);
    EXPECT_EQ(back.At(0, 0)[3], 0);  // rounded corners are transparent
}

TEST_F(CardArtTest, MorePipsMeanMoreInk) {
    int last = 0;
    for (int number = 2; number <= 10; ++number) {
        // Only dark pixels are compared, so suit 0 has to be a black one. Each count must be
        // strictly above the previous card's.
        const int ink = Measure(*Find(CardArt::FaceName(0, number))->bitmap).dark;
        EXPECT_GT(ink, last) << number;
        last = ink;
    }
}

}  // namespace
}  // namespace platform::sdl
