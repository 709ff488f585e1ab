/*
 * Plays 250 random deals under each of four house-rule sets and checks what must hold after any
 * legal match, rather than expecting particular cards. A rule set is written once into
 * NapoleonRule's static settings and stays in force for all its deals, while each deal gets its
 * own match and log capture. Deals that are not played out are skipped, so the test ends by
 * requiring more than 100 played ones; otherwise it could pass with hardly anything checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "ai/BasicStrategies.h"
#include "ai/ComputerMatch.h"
#include "framework/utility/ListUtility.h"
#include "match/MatchFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

using E_SAME_2 = NapoleonRule::E_SAME_2;
using E_DECLARE_ALL_PASS = NapoleonRule::E_DECLARE_ALL_PASS;

struct RuleSet {
    const char* name;
    bool useJoker;
    bool requireJoker;
    bool yoromeki;
    E_SAME_2 same2;
    E_DECLARE_ALL_PASS allPass;
    int least;
};

class FullMatchPropertyTest : public MatchTest, public ::testing::WithParamInterface<RuleSet> {
protected:
    void ApplyRules(const RuleSet& r) {
        NapoleonRule::SetUSE_JOKER(r.useJoker);
        NapoleonRule::SetREQUIRE_JOKER(r.requireJoker);
        NapoleonRule::SetYOROMEKI(r.yoromeki);
        NapoleonRule::SetUSE_SAME_2(r.same2);
        NapoleonRule::SetDECLARE_ALL_PASS(r.allPass);
        NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(r.least);
    }
};

TEST_P(FullMatchPropertyTest, RandomDealsPlayOutLegally) {
    const RuleSet& rules = GetParam();
    ApplyRules(rules);
    // Seeding here, once per rule set, lets a failing deal number be reproduced whichever tests
    // ran before.
    platform::Random::Seed(20261222);
    int played = 0;
    for (int deal = 0; deal < 250; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        // The trump suit is a static setting that outlives the match, so the previous deal's suit
        // is cleared first.
        NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
        platform::LogCapture capture;
        ComputerMatch match;
        const bool bPlayed = match.Play();
        EXPECT_EQ(match.failures, std::vector<std::string>{});
        // No hook fell back: every strategy answered something usable.
        EXPECT_EQ(capture.Errors(), std::vector<std::string>{});
        // The text says that no AI is set. It is searched for among the info lines, which the
        // error check above does not cover.
        for (const std::string& line : capture.Infos()) {
            ASSERT_EQ(line.find("AIがセットされてない"), std::string::npos) << line;
        }
        // Only a rule set without FirstMust may leave a deal unplayed.
        if (!bPlayed) {
            EXPECT_NE(rules.allPass, E_DECLARE_ALL_PASS::FirstMust);
            continue;
        }
        ++played;
        int points = 0;
        for (const Player& p : match.table.players) {
            EXPECT_TRUE(p.IsEmptyHand());
            EXPECT_TRUE(p.GetCurrentHand().empty());
            points += p.GetPoint();
        }
        const Player& napoleon = *match.table.gi.GetPlayer(match.table.gi.m_eNapoleonPlayer);
        const int discarded =
            static_cast<int>(NapoleonRule::GetPointCardList(*napoleon.m_DiscardCards).size());
        // Point cards the Napoleon discarded are in no player's points, so they are added back to
        // reach the full number.
        EXPECT_EQ(points + discarded, NapoleonRule::NUMBER_OF_POINT);
        EXPECT_EQ(match.table.gi.GetNapoleonForcePoint() + match.table.gi.GetAlliedForcePoint(),
                  points);
        // Five seats play ten cards each, with or without the Joker: 53 - 3 or 52 - 2 rest cards.
        EXPECT_EQ(match.table.gi.GetUsedCardsInAllTrick().size(), 50u);
    }
    EXPECT_GT(played, 100);
}

INSTANTIATE_TEST_SUITE_P(
    HouseRules, FullMatchPropertyTest,
    ::testing::Values(RuleSet{"default", true, false, false, E_SAME_2::FROM_TRICK_1,
                              E_DECLARE_ALL_PASS::Reset, 13},
                      RuleSet{"all_options", true, true, true, E_SAME_2::FROM_TRICK_2,
                              E_DECLARE_ALL_PASS::FirstMust, 11},
                      RuleSet{"no_joker", false, false, true, E_SAME_2::NONE,
                              E_DECLARE_ALL_PASS::Reset, 12},
                      RuleSet{"joker_request", true, true, false, E_SAME_2::NONE,
                              E_DECLARE_ALL_PASS::FirstMust, 13}),
    [](const ::testing::TestParamInfo<RuleSet>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match_test
