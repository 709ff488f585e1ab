/*
 * Pins the colour table and the shared constants to their expected values, so that an accidental
 * edit shows up as a failing test. Colour lookups outside the table fall back to white and log an
 * error. The store address is the one mutable item: it is static state, so a test that changes it
 * has to put it back.
 */
#include <gtest/gtest.h>

#include "framework/text/ConstColor.h"
#include "framework/text/Defines.h"
#include "platform/core/Log.h"

namespace {

using E_COLOR = ConstColor::E_COLOR;

TEST(ConstColorTest, NamedColours) {
    // Channels are bytes divided by 255. The comparison below is exact, so the table has to arrive
    // at the same float, not merely a close one.
    const float grey = 200.0f / 255.0f;
    const float dark = 100.0f / 255.0f;
    EXPECT_EQ(ConstColor::Get(E_COLOR::WHITE), (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(ConstColor::Get(E_COLOR::SELECTED_BUTTON_COLOR), (platform::Color{1, 1, 0, 1}));
    EXPECT_EQ(ConstColor::Get(E_COLOR::DISABLE_BUTTON_COLOR),
              (platform::Color{grey, grey, grey, 1}));
    EXPECT_EQ(ConstColor::Get(E_COLOR::RESULT_MY_COLOR), (platform::Color{1, 1, 0, 1}));
    EXPECT_EQ(ConstColor::Get(E_COLOR::DISABLE_ONLINE_MENU),
              (platform::Color{dark, dark, dark, 1}));
}

TEST(ConstColorTest, ValuesOutsideTheTableGiveWhite) {
    platform::LogCapture capture;
    EXPECT_EQ(ConstColor::Get(E_COLOR::NUM), (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(ConstColor::Get(E_COLOR::INVALID), (platform::Color{1, 1, 1, 1}));
    // One error per bad lookup, in call order, each starting with the enumerator's name.
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"NUMは範囲外", "INVALIDは範囲外"}));
}

TEST(DefinesTest, Constants) {
    EXPECT_EQ(Defines::Game::MAX_COUNT, 99999999);
    // Still fits a signed 32-bit integer, whose maximum is 2147483647, but leaves little room for
    // adding to it.
    EXPECT_EQ(Defines::Game::MAX_POINT, 1999999980);
    EXPECT_EQ(Defines::Game::MAX_NAME_LENGTH, 6);
    EXPECT_EQ(Defines::Game::ONLINE_NO_NAME, "");
    EXPECT_EQ(Defines::Game::LEAST_DECLARE_CARD_NUMBER_MIN, 11);
    EXPECT_EQ(Defines::Game::LEAST_DECLARE_CARD_NUMBER_MAX, 13);
    EXPECT_EQ(Defines::Online::THINKING_TIME_DECLARE, 20.0f);
    EXPECT_EQ(Defines::Online::THINKING_TIME_SELECT_ADJUTANT_CARD, 20.0f);
    EXPECT_EQ(Defines::Online::THINKING_TIME_SELECT_NAPOLEON_HAND, 30.0f);
    EXPECT_EQ(Defines::Online::THINKING_TIME_TRICK, 20.0f);
    EXPECT_EQ(Defines::Online::EXTRA_TIME, 3.0f);
    EXPECT_EQ(Defines::SaveData::KEY_DELIMITER, "::");
    EXPECT_EQ(Defines::FileName::GAME_END_SS, "game_end.png");
}

TEST(DefinesTest, OnlinePhaseNames) {
    using E = Defines::Online::E_ONLINE_PHASE;
    // Only this number is pinned; adding a phase before DENY_JOIN would shift it.
    EXPECT_EQ(static_cast<int>(E::DENY_JOIN), 10);
    EXPECT_EQ(NameOf(E::MATCH_CREATING), "MATCH_CREATING");
    EXPECT_EQ(NameOf(E::GAME_SELECT_NAPOLEON_HAND), "GAME_SELECT_NAPOLEON_HAND");
    EXPECT_EQ(NameOf(E::NUM), "NUM");
}

TEST(DefinesTest, StoreRedirectUrlIsConfiguration) {
    // The previous value is saved and restored because the setting outlives the test, and
    // StoreRedirectUrlIsEmptyUntilSet expects it untouched whatever order the tests run in.
    const std::string before = Defines::General::GetStoreRedirectURL();
    Defines::General::SetStoreRedirectURL("https://example.org/store");
    EXPECT_EQ(Defines::General::GetStoreRedirectURL(), "https://example.org/store");
    Defines::General::SetStoreRedirectURL(before);
}

TEST(DefinesTest, StoreRedirectUrlIsEmptyUntilSet) {
    EXPECT_EQ(Defines::General::GetStoreRedirectURL(), "");
}

}  // namespace
