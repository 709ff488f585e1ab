/*
 * Checks that replacing a colour's alpha clamps it to 0..1 and keeps the other channels, and that
 * byte channels are scaled by 255.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/utility/EX_Color.h"

namespace {

TEST(EX_Color, ChangeAlphaClampsAndKeepsTheColour) {
    const platform::Color base{0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(EX_Color::ChangeAlpha(base, 0.3f), (platform::Color{0.25f, 0.5f, 0.75f, 0.3f}));
    EXPECT_EQ(EX_Color::ChangeAlpha(base, 1.5f).a, 1.0f);
    EXPECT_EQ(EX_Color::ChangeAlpha(base, -2.0f).a, 0.0f);
    // NaN passes through many clamps unchanged; here it must end up fully transparent.
    EXPECT_EQ(EX_Color::ChangeAlpha(base, std::numeric_limits<float>::quiet_NaN()).a, 0.0f);
}

TEST(EX_Color, RGBAFromBytes) {
    EXPECT_EQ(EX_Color::RGBA(255, 0, 255, 255), (platform::Color{1, 0, 1, 1}));
    const platform::Color grey = EX_Color::RGBA(200, 200, 200, 255);
    EXPECT_FLOAT_EQ(grey.r, 200.0f / 255.0f);
    EXPECT_EQ(grey.a, 1.0f);
}

}  // namespace
