#include <gtest/gtest.h>

#include "ai/AI_UseCardBasic.h"
#include "ai/PlayScenario.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

class UseCardBasicTest : public MatchTest {
protected:
    static int32_t Think(PlayScenario& t, E_PLAYER seat) {
        AI_UseCardBasic ai;
        return ai.ThinkUseCard(t.P(seat), t.gi);
    }
    // Twelve picture cards for a side that has already taken them.
    static Cards TwelvePoints() {
        const Cards all = NapoleonRule::GetPointCardList(NapoleonRule::GetCards());
        return Cards(all.end() - 12, all.end());
    }
};

TEST_F(UseCardBasicTest, SeatWithoutRoleGetsNoCard) {
    PlayScenario t(H, P1, 13, Card(S, 1), P2);
    t.P(P3).m_eRole = E_ROLE::NUM;
    t.Hold(P3, {Card(C, 4), Card(C, 5)});
    EXPECT_EQ(Think(t, P3), Trump::INVALID_ID);
}

TEST_F(UseCardBasicTest, NapoleonLeadsTheJokerWhileItCanStillBeRequested) {
    NapoleonRule::SetREQUIRE_JOKER(true);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        platform::Random::Seed(seed);
        PlayScenario t(H, P1, 13, Card(S, 1), P2);
        t.Hold(P1, {JOKER, Card(H, 5), Card(D, 7), Card(C, 9)});
        t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P1;
        EXPECT_EQ(Think(t, P1), JOKER);
    }
}

// In trick 1 without trumps the Joker rule fires on a draw below 55 of [0, 99). Otherwise the
// Same-2 lead draws once more (the front jack is unseen) and the side lead still picks the
// Joker as the strongest card outside the trump suit, so the draws show which rule decided.
TEST_F(UseCardBasicTest, NapoleonJokerLeadInTrickOneDrawsBelow55) {
    int early = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        platform::Random::Seed(seed);
        const int r1 = platform::Random::Range(0, 99);
        const int r2 = platform::Random::Range(0, 99);
        const int r3 = platform::Random::Range(0, 99);
        platform::Random::Seed(seed);
        PlayScenario t(H, P1, 13, Card(S, 1), P2);
        t.Hold(P1, {JOKER, Card(D, 7), Card(C, 9), Card(D, 3)});
        t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P1;
        EXPECT_EQ(Think(t, P1), JOKER) << "seed " << seed;
        EXPECT_EQ(platform::Random::Range(0, 99), r1 < 55 ? r2 : r3) << "seed " << seed;
        early += r1 < 55 ? 1 : 0;
    }
    EXPECT_GT(early, 120);
    EXPECT_LT(early, 215);
}

TEST_F(UseCardBasicTest, AdjutantLeadsTheJokerUnlessTheTopCardIsItsOwn) {
    {
        PlayScenario t(H, P1, 13, Card(H, 13), P2);
        t.Hold(P2, {JOKER, Card(H, 13), Card(D, 4)});
        t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P2;
        EXPECT_EQ(Think(t, P2), JOKER);
    }
    {
        PlayScenario t(H, P1, 13, Card(H, 13), P2);
        t.Hold(P2, {Card(S, 1), JOKER, Card(H, 13), Card(D, 4)});
        t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P2;
        EXPECT_EQ(Think(t, P2), Card(D, 4));  // the weakest card, for the Napoleon to take
    }
}

TEST_F(UseCardBasicTest, AlliedLastPlayerTakesTheTrickWithItsWeakestWinner) {
    struct Case {
        const char* name;
        Cards trick;
        Cards hand;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"picture cards win",
         {Card(D, 5), Card(D, 7), Card(D, 4), Card(D, 9)},
         {Card(D, 1), Card(D, 10), Card(C, 3)},
         Card(D, 10)},
        {"no picture card wins",
         {Card(D, 5), Card(D, 7), Card(D, 4), Card(D, 3)},
         {Card(D, 9), Card(D, 8), Card(C, 3)},
         Card(D, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScenario t(S, P3, 13, Card(H, 1), P4);
        t.PlayCards(P2, c.trick);
        t.Hold(P1, c.hand);
        EXPECT_EQ(Think(t, P1), c.expected);
    }
}

TEST_F(UseCardBasicTest, AlliedLeaderLeadsTheJokerAtOnce) {
    struct Case {
        const char* name;
        bool requireJoker;
        Cards hand;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"Joker", false, {JOKER, Card(D, 4), Card(H, 9)}, JOKER},
        {"request card first", true, {Card(C, 3), Card(D, 4), Card(H, 9)}, Card(C, 3)},
        // Holding both there is nobody to ask: the Joker goes at once.
        {"both held", true, {JOKER, Card(C, 3), Card(H, 9)}, JOKER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NapoleonRule::SetREQUIRE_JOKER(c.requireJoker);
        PlayScenario t(S, P3, 13, Card(H, 1), P4);
        t.Hold(P1, c.hand);
        t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P1;
        EXPECT_EQ(Think(t, P1), c.expected);
    }
}

TEST_F(UseCardBasicTest, SafeDiscardKeepsLive2sAndPictureCards) {
    struct Case {
        const char* name;
        NapoleonRule::E_SAME_2 same2;
        Cards hand;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"live 2 kept",
         NapoleonRule::E_SAME_2::FROM_TRICK_1,
         {Card(H, 2), Card(H, 5), Card(H, 13)},
         Card(H, 5)},
        {"no same-2: a 2 is a low card",
         NapoleonRule::E_SAME_2::NONE,
         {Card(H, 2), Card(H, 5), Card(H, 13)},
         Card(H, 2)},
        {"only picture cards and the Joker",
         NapoleonRule::E_SAME_2::FROM_TRICK_1,
         {Card(H, 1), JOKER, Card(H, 13)},
         Card(H, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NapoleonRule::SetUSE_SAME_2(c.same2);
        PlayScenario t(S, P1, 13, Card(D, 13), P3);
        t.PlayCards(P2, {Card(S, 1), Card(S, 4), Card(S, 5), Card(S, 6)});
        t.Hold(P1, c.hand);
        EXPECT_EQ(Think(t, P1), c.expected);
    }
}

TEST_F(UseCardBasicTest, NapoleonTakesADecisiveTrick) {
    struct Case {
        const char* name;
        E_PLAYER leader;
        Cards trick;
        Cards hand;
        bool publicAdjutant;
        int32_t expected;
    };
    // The Napoleon (P2) has 12 of the 13 picture cards he bid; the trick holds one more.
    const std::vector<Case> cases = {
        {"not last: strongest winner",
         P1,
         {Card(H, 13)},
         {Card(S, 13), Card(S, 5), Card(D, 4), Card(D, 10)},
         false,
         Card(S, 13)},
        {"last: weakest winner",
         P3,
         {Card(H, 13), Card(H, 4), Card(H, 5), Card(H, 6)},
         {Card(S, 13), Card(S, 5), Card(D, 4), Card(D, 10)},
         false,
         Card(S, 5)},
        // The adjutant holds the trick and the Napoleon plays last behind him: he feeds him.
        {"last behind the adjutant",
         P3,
         {Card(H, 4), Card(H, 5), Card(H, 6), Card(H, 13)},
         {Card(S, 1), Card(S, 5), Card(D, 4), Card(D, 10)},
         true,
         Card(D, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScenario t(S, P2, 13, Card(D, 1), P1);
        t.gi.m_bPublicAdjutant = c.publicAdjutant;
        t.P(P2).AddPointCards(TwelvePoints());
        t.PlayCards(c.leader, c.trick);
        t.Hold(P2, c.hand);
        EXPECT_EQ(Think(t, P2), c.expected);
    }
}

TEST_F(UseCardBasicTest, NapoleonFeedsAnAdjutantWhoHoldsTheTrickSecurely) {
    // The adjutant card (the front jack) is played: the adjutant is known and wins the trick.
    PlayScenario t(S, P2, 13, Card(S, 11), P1);
    t.P(P2).AddPointCards(TwelvePoints());
    t.PlayCards(P4, {Card(H, 13), Card(H, 4), Card(S, 11)});
    t.gi.m_bPublicAdjutant = true;
    t.Hold(P2, {Card(S, 1), Card(S, 5), Card(D, 4), Card(D, 10)});
    EXPECT_EQ(Think(t, P2), Card(D, 10));
}

TEST_F(UseCardBasicTest, AlliedSeatThrowsItsWeakestPictureCardToASureAlly) {
    // P4 is a certain ally of the observer P1: it failed to follow the adjutant card's suit.
    // P4 wins the trick and P1 plays last without a winning card.
    PlayScenario t(H, DEALER, 13, Card(D, 1), P2);
    t.PlayCards(P3, {Card(D, 5), Card(H, 2), Card(H, 3)});
    t.EndTrick(P3);
    t.PlayCards(P2, {Card(C, 6), Card(C, 7), Card(C, 13), Card(C, 10)});
    t.Hold(P1, {Card(C, 3), Card(C, 12), Card(C, 11)});
    EXPECT_EQ(Think(t, P1), Card(C, 11));

    // Behind an enemy winner the same seat throws its weakest card instead.
    PlayScenario enemy(H, P4, 13, Card(D, 1), P2);
    enemy.PlayCards(P2, {Card(C, 6), Card(C, 7), Card(C, 13), Card(C, 10)});
    enemy.Hold(P1, {Card(C, 3), Card(C, 12), Card(C, 11)});
    EXPECT_EQ(Think(enemy, P1), Card(C, 3));
}

TEST_F(UseCardBasicTest, AlliedLeaderProbesTheAdjutantCardSuit) {
    {
        PlayScenario t(S, P3, 13, Card(D, 1), P4);
        t.Hold(P1, {Card(D, 13), Card(D, 9), Card(C, 4), Card(H, 3)});
        t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P1;
        EXPECT_EQ(Think(t, P1), Card(D, 9));  // the weakest of the adjutant card's suit
    }
    {
        // Once the adjutant is known there is nothing to probe: the weakest card goes.
        PlayScenario t(S, P3, 13, Card(D, 1), P4);
        t.gi.m_bPublicAdjutant = true;
        t.Hold(P1, {Card(D, 13), Card(D, 9), Card(C, 4), Card(H, 3)});
        t.gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = P1;
        EXPECT_EQ(Think(t, P1), Card(H, 3));
    }
}

// The Napoleon (P1) failed to follow Heart in trick 1, so the adjutant leads Heart for him to
// trump: a low one early, the highest from trick 6 on.
TEST_F(UseCardBasicTest, AdjutantLeadsASuitTheNapoleonIsVoidIn) {
    const std::vector<Cards> tricks = {
        {Card(H, 5), Card(H, 6), Card(H, 7), Card(D, 5), Card(H, 8)},
        {Card(S, 3), Card(S, 4), Card(S, 5), Card(S, 6), Card(S, 7)},
        {Card(S, 8), Card(S, 9), Card(S, 10), Card(S, 12), Card(S, 13)},
        {Card(C, 4), Card(C, 5), Card(C, 6), Card(C, 7), Card(C, 8)},
        {Card(D, 6), Card(D, 7), Card(D, 8), Card(D, 10), Card(D, 12)},
    };
    const Cards hand = {Card(H, 13), Card(H, 4), Card(D, 9), Card(C, 3)};
    for (size_t played : {size_t{1}, size_t{5}}) {
        SCOPED_TRACE(played);
        PlayScenario t(S, P1, 13, Card(C, 13), P2);
        for (size_t i = 0; i < played; ++i) {
            t.PlayCards(P3, tricks[i]);
            t.EndTrick(i + 1 == played ? P2 : P3);
        }
        t.Hold(P2, hand);
        EXPECT_EQ(Think(t, P2), played == 1 ? Card(H, 4) : Card(H, 13));
    }
}

}  // namespace
}  // namespace match_test
