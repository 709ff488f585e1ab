#include <gtest/gtest.h>

#include "phases/PhaseFixture.h"

namespace {

class ManyMatchesTest : public PhaseFixture {};

// Whole matches under several house rules and both game speeds, one after another on the same
// series (as the result screen's "next match" plays them): every match ends on the result
// screen, writes the statistics once, and logs no error.
TEST_F(ManyMatchesTest, MatchesUnderEveryRuleSetEndCleanly) {
    struct Rules {
        bool useJoker;
        bool yoromeki;
        bool requireJoker;
        SD_User::E_GAME_SPEED speed;
        NapoleonRule::E_DECLARE_ALL_PASS allPass;
    };
    const std::vector<Rules> sets = {
        {true, false, false, SD_User::E_GAME_SPEED::Normal,
         NapoleonRule::E_DECLARE_ALL_PASS::Reset},
        {false, true, false, SD_User::E_GAME_SPEED::Fast, NapoleonRule::E_DECLARE_ALL_PASS::Reset},
        {true, true, true, SD_User::E_GAME_SPEED::Fast,
         NapoleonRule::E_DECLARE_ALL_PASS::FirstMust},
    };
    int finished = 0;
    for (const Rules& rules : sets) {
        // A new series: the rules are read again at its first match.
        VariableManager::instance().m_nCountPerGame = 0;
        User().SetUSE_JOKER(rules.useJoker);
        User().SetUSE_YOROMEKI(rules.yoromeki);
        User().SetUSE_REQUIRE_JOKER(rules.requireJoker);
        User().SetGAME_SPEED(rules.speed);
        User().SetUSE_DECLARE_ALL_PASS(rules.allPass);
        for (uint64_t seed = 100; seed < 106; ++seed) {
            platform::Random::Seed(seed);
            m_Left.clear();
            StartMatch();
            ASSERT_TRUE(RunToEnd()) << seed;
            ASSERT_EQ(m_Left, std::vector<std::string>{"Result"});
            ++finished;
            EXPECT_EQ(NapoleonRule::USE_JOKER(), rules.useJoker);
            EXPECT_EQ(Info().GetOldTrickInfos().size(), 10u);
            EXPECT_EQ(GameLog().PLAY_COUNT(), finished);
        }
    }
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors().front();
}

}  // namespace
