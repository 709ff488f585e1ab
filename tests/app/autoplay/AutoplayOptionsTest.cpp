#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/AutoplayOptions.h"
#include "save/SD_User.h"

namespace {

using Args = std::vector<std::string>;

TEST(AutoplayOptionsTest, ParsesTheWholeCommandLine) {
    std::string error;
    const auto options = AutoplayOptions::Parse(
        {"--headless", "--autoplay", "--matches", "25", "--seed", "9", "--record", "out.jsonl",
         "--rule", "useJoker=false", "--rule", "strength=5,4,3,2,1"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->m_nMatches, 25);
    ASSERT_TRUE(options->m_nSeed);
    EXPECT_EQ(*options->m_nSeed, 9u);
    EXPECT_EQ(options->m_strRecordPath, "out.jsonl");
    ASSERT_EQ(options->m_Rules.size(), 2u);
    EXPECT_EQ(options->m_Rules[1].m_strName, "strength");
    EXPECT_EQ(options->m_Rules[1].m_strValue, "5,4,3,2,1");
    EXPECT_TRUE(AutoplayOptions::IsRequested({"--headless", "--autoplay"}));
    EXPECT_FALSE(AutoplayOptions::IsRequested({"--headless"}));
}

TEST(AutoplayOptionsTest, RefusesWhatItCannotUse) {
    const std::vector<Args> bad = {
        {"--autoplay", "--matches"},
        {"--autoplay", "--matches", "0"},
        {"--autoplay", "--matches", "ten"},
        {"--autoplay", "--seed", "-3"},
        {"--autoplay", "--frames", "3"},
        {"--autoplay", "--rule", "useJoker"},
        {"--autoplay", "--rule", "speed=fast"},
        {"--autoplay", "--rule", "least=14"},
        {"--autoplay", "--rule", "least=10"},
        {"--autoplay", "--rule", "yoromeki=maybe"},
        {"--autoplay", "--rule", "same2=FROM_TRICK_3"},
        {"--autoplay", "--rule", "allPass=2"},
        {"--autoplay", "--rule", "strength=1,2,3,4"},
        {"--autoplay", "--rule", "strength=1,2,3,4,4"},
        {"--autoplay", "--rule", "strength=0,1,2,3,4"},
        {"--autoplay", "--rule", "strength=1,2,3,4,5,6"},
        {"--autoplay", "--rule", "strength=1,2,,3,4"},
    };
    for (const Args& args : bad) {
        std::string error;
        EXPECT_FALSE(AutoplayOptions::Parse(args, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

TEST(AutoplayOptionsTest, OverridesChangeTheUserRecordInMemoryOnly) {
    SD_User user;
    std::string error;
    ASSERT_TRUE(RuleOverrides::Apply({{"least", "11"},
                                      {"yoromeki", "true"},
                                      {"requireJoker", "on"},
                                      {"same2", "FROM_TRICK_2"},
                                      {"allPass", "FirstMust"},
                                      {"strength", "2,1,5,4,3"}},
                                     user, error))
        << error;
    EXPECT_EQ(user.USE_LEAST_DECLARE_CARD_NUMBER(), 11);
    EXPECT_TRUE(user.USE_YOROMEKI());
    EXPECT_TRUE(user.USE_REQUIRE_JOKER());
    EXPECT_EQ(user.USE_SAME_2(), NapoleonRule::E_SAME_2::FROM_TRICK_2);
    EXPECT_EQ(user.USE_DECLARE_ALL_PASS(), NapoleonRule::E_DECLARE_ALL_PASS::FirstMust);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::ALMIGHTY), 2);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::JOKER), 1);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::FRONT_JACK), 5);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::BACK_JACK), 4);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::SAME_2), 3);
    EXPECT_FALSE(user.m_bChanged);

    // Without the Joker there is no Joker request, whatever the order of the overrides.
    ASSERT_TRUE(RuleOverrides::Apply({{"requireJoker", "true"}, {"useJoker", "0"}}, user, error));
    EXPECT_FALSE(user.USE_JOKER());
    EXPECT_FALSE(user.USE_REQUIRE_JOKER());

    // A bad override leaves the record as it was.
    EXPECT_FALSE(RuleOverrides::Apply({{"least", "12"}, {"least", "99"}}, user, error));
    EXPECT_EQ(user.USE_LEAST_DECLARE_CARD_NUMBER(), 11);
}

}  // namespace
