/*
 * Checks what CommonInfo concludes from one seat's view of a match: the trick so far, the points
 * each side still needs, who may be the adjutant and where the special cards are. Each test
 * arranges a PlayScenario, gives the observer a hand and builds CommonInfo last, once the table is
 * complete. The expected values follow from the bid, the cards played and the house rules in
 * force.
 */
#include <gtest/gtest.h>

#include "ai/AI_UseCardBasic_CommonInfo.h"
#include "ai/PlayScenario.h"

namespace match_test {
namespace {

using CommonInfo = AI_UseCardBasic::CommonInfo;
using E_WHOSE = CommonInfo::E_WHOSE;
using Seats = std::vector<E_PLAYER>;

class CommonInfoTest : public MatchTest {};

TEST_F(CommonInfoTest, LeadingObserver) {
    PlayScenario t(S, P1, 13, Card(S, 13), P3);
    t.Hold(P1, {Card(S, 1), Card(S, 5), Card(H, 3), Card(D, 10), Card(C, 2)});
    t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P1;
    const CommonInfo ci(t.P(P1), t.gi);

    // The trick is still empty, so there is no winner yet: the seat is NUM and the index -1.
    EXPECT_EQ(ci.nOrder, 0);
    EXPECT_EQ(ci.nTricks, 1);
    EXPECT_EQ(ci.eTempWinner, E_PLAYER::NUM);
    EXPECT_EQ(ci.nTempWinCardIndex, -1);
    // Any card may win when leading. The trumps come first and the others follow by number: 10, 3,
    // 2.
    EXPECT_EQ(ci.expectWinCards,
              (Cards{Card(S, 1), Card(S, 5), Card(D, 10), Card(H, 3), Card(C, 2)}));
    EXPECT_TRUE(ci.notExpectWinCards.empty());
    EXPECT_FALSE(ci.IsLastPlayer());
    EXPECT_EQ(ci.GetRestTurn(), 9);
    EXPECT_FALSE(ci.bNapoleonTurnFinished);
    // The observer is the Napoleon and needs the 13 points bid. The other side needs 8, since 20 -
    // 13 + 1 points stop him.
    EXPECT_EQ(ci.nGoalPoint, 13);
    EXPECT_EQ(ci.nEnemyGoalPoint, 8);
    // No trump has been played, and the observer's own two count as well, so all 13 remain.
    EXPECT_EQ(ci.restTrumps.size(), 13u);
    EXPECT_EQ(ci.m_eAlmightyHasPlayer, E_WHOSE::MINE);
    EXPECT_EQ(ci.m_eFrontJackHasPlayer, E_WHOSE::MAYBE_NAPOLEON);
    EXPECT_EQ(ci.m_eBackJackHasPlayer, E_WHOSE::MAYBE_NAPOLEON);
    EXPECT_EQ(ci.m_eJokerHasPlayer, E_WHOSE::MAYBE_NAPOLEON);
    EXPECT_EQ(ci.m_eYoromekiQueenHasPlayer, E_WHOSE::NUM);
    EXPECT_EQ(ci.m_eRequireJokerHasPlayer, E_WHOSE::NUM);
    EXPECT_EQ(ci.allPlayerMaybeHasSuit, (std::vector<E_SUIT>{S, H, D, C}));
}

// The seat plays fifth, after a Heart lead that the Napoleon, fourth in turn, has trumped with
// Spade 3.
TEST_F(CommonInfoTest, LastToPlayObserver) {
    PlayScenario t(S, DEALER, 13, Card(D, 1), P4);
    t.PlayCards(P2, {Card(H, 5), Card(H, 13), Card(H, 2), Card(S, 3)});
    t.Hold(P1, {Card(S, 2), Card(S, 4), Card(D, 5)});
    t.P(DEALER).AddPointCards({Card(C, 1), Card(C, 13)});
    t.P(P3).AddPointCards({Card(D, 13)});
    const CommonInfo ci(t.P(P1), t.gi);

    EXPECT_EQ(ci.nOrder, 4);
    EXPECT_TRUE(ci.IsLastPlayer());
    EXPECT_EQ(ci.currentUsedCards, (Cards{Card(H, 5), Card(H, 13), Card(H, 2), Card(S, 3)}));
    EXPECT_EQ(ci.pointCardsInTrick, Cards{Card(H, 13)});
    EXPECT_EQ(ci.nTempWinCardIndex, 3);  // the trump
    EXPECT_EQ(ci.eTempWinner, DEALER);
    // With no Heart in hand every card may be played, but only Spade 4 beats Spade 3; Spade 2 is a
    // trump too low to win.
    EXPECT_EQ(ci.EnableUseCards, (Cards{Card(D, 5), Card(S, 2), Card(S, 4)}));
    EXPECT_EQ(ci.expectWinCards, Cards{Card(S, 4)});
    EXPECT_EQ(ci.notExpectWinCards, (Cards{Card(D, 5), Card(S, 2)}));
    EXPECT_TRUE(ci.bNapoleonTurnFinished);
    // The observer is now on the other side, so the two goals change places: 20 - 13 + 1 = 8 for
    // its own side, 13 for the enemy.
    EXPECT_EQ(ci.nGoalPoint, 8);
    EXPECT_EQ(ci.nEnemyGoalPoint, 13);

    // Any seat but the observer may be the adjutant; the Napoleon side holds 2 or 3 points.
    EXPECT_EQ(ci.maybeAdjutantPlayer, (Seats{DEALER, P1, P2, P3, P4}));
    // The Napoleon has taken 2 points and P3 has 1, which counts for his side only if P3 is the
    // adjutant. The Heart king still in the trick is not counted.
    EXPECT_EQ(ci.nMinNFPoint, 2);
    EXPECT_EQ(ci.nMaxNFPoint, 3);
    EXPECT_EQ(ci.nMinAFPoint, 0);
    EXPECT_EQ(ci.nMaxAFPoint, 1);
    // The need is the goal less the points taken: 8 - 0 and 8 - 1 for the observer's side, 13 - 2
    // and 13 - 3 for the Napoleon's.
    EXPECT_EQ(ci.nMaxNeedGoalPoint, 8);
    EXPECT_EQ(ci.nMinNeedGoalPoint, 7);
    EXPECT_EQ(ci.nMaxEnemyNeedGoalPoint, 11);
    EXPECT_EQ(ci.nMinEnemyNeedGoalPoint, 10);
    EXPECT_EQ(ci.maybeAdjutantPlayerAndNapoleon, (Seats{DEALER, P1, P2, P3, P4}));
    EXPECT_TRUE(ci.certainAlliedForcesPlayer.empty());
    // The Napoleon's trump on a Heart lead shows him void in Heart.
    EXPECT_EQ(ci.allPlayerMaybeHasSuit, (std::vector<E_SUIT>{S, D, C}));
}

// The four other seats answer a Diamond lead with Hearts, so none of them can hold the named
// Diamond ace. That leaves the observer as the only candidate, and it is not used for the point
// bounds.
TEST_F(CommonInfoTest, NoCountingCandidateLeavesTheCountersUntouched) {
    PlayScenario t(S, P2, 13, Card(D, 1), P4);
    t.PlayCards(P1, {Card(D, 5), Card(H, 2), Card(H, 3), Card(H, 4), Card(H, 5)});
    t.EndTrick(P1);
    t.Hold(P1, {Card(D, 6), Card(C, 9)});
    const CommonInfo ci(t.P(P1), t.gi);
    EXPECT_EQ(ci.maybeAdjutantPlayer, Seats{P1});
    // Both bounds keep their starting values, 20 for the minimum and 0 for the maximum, so the
    // "max" need comes out as 8 - 20 = -12, below the "min" need of 8.
    EXPECT_EQ(ci.nMinAFPoint, 20);
    EXPECT_EQ(ci.nMaxAFPoint, 0);
    EXPECT_EQ(ci.nMaxNeedGoalPoint, 8 - 20);
    EXPECT_EQ(ci.nMinNeedGoalPoint, 8);
    EXPECT_EQ(ci.maybeAdjutantPlayerAndNapoleon, (Seats{P1, P2}));
    EXPECT_EQ(ci.certainAlliedForcesPlayer, (Seats{DEALER, P3, P4}));
}

// The special cards rank Almighty, front jack, back jack, Joker. Those ranked before the named
// card are expected with the Napoleon, the named one with the adjutant, and those after it stay
// unknown. Naming the back jack gives M, M, A, U; naming a plain trump gives M for all four.
TEST_F(CommonInfoTest, PlacesInferredFromTheAdjutantCard) {
    struct Case {
        const char* name;
        int32_t adjutantCard;
        E_WHOSE almighty, front, back, joker;
    };
    constexpr E_WHOSE M = E_WHOSE::MAYBE_NAPOLEON;
    constexpr E_WHOSE U = E_WHOSE::UNKNOWN;
    constexpr E_WHOSE A = E_WHOSE::ADJUTANT;
    // Trump Heart: front jack Heart J, back jack Diamond J.
    const std::vector<Case> cases = {
        {"Almighty", Card(S, 1), A, U, U, U},     {"front jack", Card(H, 11), M, A, U, U},
        {"back jack", Card(D, 11), M, M, A, U},   {"Joker", JOKER, M, M, M, A},
        {"plain trump", Card(H, 13), M, M, M, M},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScenario t(H, P1, 14, c.adjutantCard, P2);
        // Two low Clubs and an empty trick keep MINE and USED out of the results, so only the
        // inference from the named card is tested.
        t.Hold(P3, {Card(C, 4), Card(C, 5)});
        t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P3;
        const CommonInfo ci(t.P(P3), t.gi);
        EXPECT_EQ(ci.m_eAlmightyHasPlayer, c.almighty);
        EXPECT_EQ(ci.m_eFrontJackHasPlayer, c.front);
        EXPECT_EQ(ci.m_eBackJackHasPlayer, c.back);
        EXPECT_EQ(ci.m_eJokerHasPlayer, c.joker);
    }
}

TEST_F(CommonInfoTest, FactsOverrideTheInference) {
    // The Almighty named and held by the observer is its own, not the adjutant's.
    PlayScenario t(H, P1, 14, Card(S, 1), P1);
    t.PlayCards(P3, {Card(H, 11)});
    t.Hold(P1, {Card(S, 1), Card(H, 4)});
    const CommonInfo ci(t.P(P1), t.gi);
    EXPECT_EQ(ci.m_eAlmightyHasPlayer, E_WHOSE::MINE);
    // A card counts as used while its trick is still open. It also leaves the remaining trumps, 13
    // - 1 = 12, whereas Heart 4 in the observer's hand stays among them.
    EXPECT_EQ(ci.m_eFrontJackHasPlayer, E_WHOSE::USED);
    EXPECT_EQ(ci.restTrumps.size(), 12u);
}

TEST_F(CommonInfoTest, HouseRulesDecideWhichSpecialCardsExist) {
    {
        PlayScenario t(H, P1, 14, Card(H, 13), P2);
        t.Hold(P3, {Card(C, 4)});
        const CommonInfo ci(t.P(P3), t.gi);
        EXPECT_EQ(ci.m_eYoromekiQueenHasPlayer, E_WHOSE::NUM);
        EXPECT_FALSE(ci.IsExistYoromeki());
        EXPECT_FALSE(ci.IsExistRequireJoker());
        EXPECT_TRUE(ci.IsExistSame2());
        EXPECT_TRUE(ci.IsSame2Enable());
    }
    // The rules are set on NapoleonRule itself and carry over from block to block, so the last
    // block still runs with these three in force.
    NapoleonRule::SetYOROMEKI(true);
    NapoleonRule::SetREQUIRE_JOKER(true);
    NapoleonRule::SetUSE_SAME_2(NapoleonRule::E_SAME_2::FROM_TRICK_2);
    {
        PlayScenario t(H, P1, 14, Card(H, 13), P2);
        t.Hold(P3, {Card(C, 4), Card(H, 12), Card(S, 1)});
        const CommonInfo ci(t.P(P3), t.gi);
        EXPECT_EQ(ci.m_eYoromekiQueenHasPlayer, E_WHOSE::MINE);
        EXPECT_EQ(ci.m_eRequireJokerHasPlayer, E_WHOSE::UNKNOWN);
        // Holding both the queen and the Almighty leaves no one to turn them against.
        EXPECT_FALSE(ci.IsExistYoromeki());
        EXPECT_TRUE(ci.IsExistRequireJoker());
        EXPECT_FALSE(ci.IsSame2Enable());  // trick 1 under FROM_TRICK_2
    }
    NapoleonRule::SetUSE_JOKER(false);
    {
        PlayScenario t(H, P1, 14, Card(H, 13), P2);
        t.Hold(P3, {Card(C, 4)});
        const CommonInfo ci(t.P(P3), t.gi);
        // Under a plain trump as the named card the Joker would otherwise be expected with the
        // Napoleon, as in the table of the inference test.
        EXPECT_NE(ci.m_eJokerHasPlayer, E_WHOSE::MAYBE_NAPOLEON);
        EXPECT_EQ(ci.m_eRequireJokerHasPlayer, E_WHOSE::NUM);  // switched off with the Joker
    }
}

}  // namespace
}  // namespace match_test
