/*
 * Checks colour contrast arithmetic on known pairs, then the adjustment of text inks built on it.
 * A translucent ink is first painted over its backdrop with Over, and Ratio compares the result.
 * Readable is judged through Ratio and Luminance rather than by exact colours, so its search may
 * change as long as the ratio and the hue hold.
 */
#include "platform/ui/Contrast.h"

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::Contrast;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

TEST(ContrastTest, RatiosOfKnownPairs) {
    struct Case {
        Color ink;
        Color backdrop;
        float ratio;
    };
    const Case cases[] = {
        {kBlack, kWhite, 21.0f},
        {kWhite, kWhite, 1.0f},
        {kRed, kWhite, 4.0f},
        {{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}, kWhite, 4.48f},
        {{0, 0, 1, 1}, kBlack, 2.44f},
        // Half-transparent black over white is a mid grey.
        {{0, 0, 0, 0.5f}, kWhite, 3.98f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Contrast::Ratio(c.ink, c.backdrop), c.ratio, 0.01f)
            << c.ink.r << "," << c.ink.g << "," << c.ink.b << "," << c.ink.a;
        // The ratio does not depend on which colour is the ink. The ink is flattened first, so the
        // half-transparent case compares white with opaque mid grey and still gives 3.98.
        EXPECT_NEAR(Contrast::Ratio(c.backdrop, Contrast::Over(c.ink, c.backdrop)), c.ratio, 0.01f);
    }
}

TEST(ContrastTest, OverPaintsWithTheTopAlpha) {
    // The backdrop keeps 1 - 0.55 = 0.45 of itself, so red 1 becomes 0.45 and green 0.5 becomes
    // 0.225.
    const Color c = Contrast::Over({0, 0, 0, 0.55f}, {1, 0.5f, 0, 1});
    EXPECT_NEAR(c.r, 0.45f, 1e-6f);
    EXPECT_NEAR(c.g, 0.225f, 1e-6f);
    EXPECT_NEAR(c.b, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(ContrastTest, ReadableMovesOnlyFailingInksAndKeepsTheirHue) {
    const Color darkBar = Contrast::Over({0, 0, 0, 0.55f}, {0.07f, 0.36f, 0.20f, 1});
    const Color lightPanel{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    // Inks that read are left alone.
    EXPECT_EQ(Contrast::Readable(kWhite, darkBar), kWhite);
    EXPECT_EQ(Contrast::Readable(kBlack, lightPanel), kBlack);

    const Color spade = Contrast::Readable(kBlack, darkBar);
    const Color heart = Contrast::Readable(kRed, darkBar);
    const Color heartOnPanel = Contrast::Readable(kRed, lightPanel);
    for (const auto& [ink, backdrop] :
         {std::pair{spade, darkBar}, {heart, darkBar}, {heartOnPanel, lightPanel}}) {
        EXPECT_GE(Contrast::Ratio(ink, backdrop), Contrast::MIN_TEXT_RATIO);
        // Byte rounding on screen keeps the ratio.
        const auto byte = [](float v) {
            // The cast truncates, so a channel can lose almost 1/255. On the dark bar that lowers
            // the contrast, and Readable must leave room for it.
            return static_cast<float>(static_cast<int>(v * 255)) / 255;
        };
        EXPECT_GE(Contrast::Ratio({byte(ink.r), byte(ink.g), byte(ink.b), 1}, backdrop),
                  Contrast::MIN_TEXT_RATIO);
    }
    // Lighter on the dark bar, darker on the light panel, and the red suits stay red.
    EXPECT_GT(Contrast::Luminance(spade), Contrast::Luminance(darkBar));
    EXPECT_FLOAT_EQ(spade.r, spade.g);
    EXPECT_GT(heart.r, heart.g + 0.3f);
    EXPECT_LT(heartOnPanel.r, 1.0f);
    EXPECT_FLOAT_EQ(heartOnPanel.g, 0.0f);
    // The two suit colours stay apart from each other.
    EXPECT_GT(heart.r - heart.g, 0.3f);
    EXPECT_LT(spade.r - spade.g, 0.01f);
}

TEST(ContrastTest, AnUnreachableRatioGivesTheFarEnd) {
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    // Against this grey even black reaches only about 5.3, so 20 cannot be met and the darker ink
    // ends at black.
    EXPECT_EQ(Contrast::Readable({0.45f, 0.45f, 0.45f, 1}, grey, 20.0f), kBlack);
}

}  // namespace
