#include <gtest/gtest.h>

#include "ai/AI_DeclareBasic.h"
#include "match/MatchFixture.h"

namespace match_test {
namespace {

class DeclareBasicTest : public MatchTest {
protected:
    // The seat P1 holds the hand; the log holds the given entries.
    S_Declare Think(const Cards& hand, const std::vector<S_Declare>& log = {}) {
        table.P(P1).m_DealtCards = hand;
        for (const S_Declare& d : log) {
            table.gi.AddDeclareLog(d);
        }
        AI_DeclareBasic ai;
        return ai.ThinkDeclare(table.P(P1), table.gi);
    }
    int Limit(const Cards& hand, E_SUIT suit, const std::vector<S_Declare>& log) {
        Table t;
        for (const S_Declare& d : log) {
            t.gi.AddDeclareLog(d);
        }
        return static_cast<int>(AI_DeclareBasic::CalcLimitScore(suit, hand, t.gi));
    }

    Table table;
};

S_Declare Pass() {
    return S_Declare();
}
S_Declare Bid(E_SUIT suit, int number) {
    return S_Declare(true, suit, number);
}

// Spade A, J, K, Q, 10, 5, Club J, Heart 2, Diamond 9, Club 4.
const Cards kStrongSpades = {Card(S, 1), Card(S, 11), Card(S, 13), Card(S, 12), Card(S, 10),
                             Card(S, 5), Card(C, 11), Card(H, 2),  Card(D, 9),  Card(C, 4)};

// No Almighty; its best suit is Diamond with a bid limit of 12.
const Cards kLimit12 = {Card(D, 2), Card(H, 7), Card(D, 4),  Card(D, 5), Card(D, 8),
                        Card(D, 9), Card(H, 2), Card(H, 11), Card(H, 6), Card(C, 6)};

TEST_F(DeclareBasicTest, StrongSpadesScoreAndBidTheLeastNumber) {
    EXPECT_NEAR(AI_DeclareBasic::EvaluateHand(S, kStrongSpades), 16.4f, 1e-5f);
    EXPECT_FLOAT_EQ(AI_DeclareBasic::EvaluateAdjutant(S, kStrongSpades), 1.0f);
    for (E_SUIT other : {H, D, C}) {
        EXPECT_LT(AI_DeclareBasic::EvaluateHand(other, kStrongSpades) +
                      AI_DeclareBasic::EvaluateAdjutant(other, kStrongSpades),
                  11.0f);
    }
    EXPECT_EQ(Limit(kStrongSpades, S, {}), 20);
    const S_Declare d = Think(kStrongSpades);
    EXPECT_TRUE(d.IsSame(Bid(S, 13)));
}

TEST_F(DeclareBasicTest, AnEarlierSuitBeatsHeart15WithTheSameNumber) {
    // +3 for the Almighty and both jacks against a bid of the other colour, then the penalty
    // 10 x 2/7 for the height of the bidding.
    EXPECT_EQ(Limit(kStrongSpades, S, {Bid(H, 15)}), 20);
    EXPECT_TRUE(Think(kStrongSpades, {Bid(H, 15)}).IsSame(Bid(S, 15)));
}

TEST_F(DeclareBasicTest, ReactionToOtherBids) {
    struct Case {
        const char* name;
        std::vector<S_Declare> log;
        int limit;
    };
    const std::vector<Case> cases = {
        // Own suit bid with six spades: -5, and +2 for holding the three top cards.
        {"own suit", {Bid(S, 14)}, 15},
        // Partner colour with the three top cards: +2; penalty 10 x 1/7.
        {"partner suit", {Bid(C, 14)}, 20},
        // The window is the last four entries, taken before the passes are skipped: Heart 15
        // five entries back still sets the height but is no longer reacted to.
        {"outside the window", {Bid(H, 15), Pass(), Pass(), Pass(), Pass()}, 17},
        {"inside the window", {Pass(), Bid(H, 15), Pass(), Pass(), Pass()}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Limit(kStrongSpades, S, c.log), c.limit);
    }
}

TEST_F(DeclareBasicTest, OwnSuitBidIsRaisedByOne) {
    EXPECT_TRUE(Think(kStrongSpades, {Bid(S, 14)}).IsSame(Bid(S, 15)));
}

TEST_F(DeclareBasicTest, BelowTheLeastNumberPassesUnlessTheFirstTurnMustDeclare) {
    EXPECT_EQ(AI_DeclareBasic::ChooseSuit(kLimit12), D);
    EXPECT_EQ(Limit(kLimit12, D, {}), 12);
    const S_Declare pass = Think(kLimit12);
    EXPECT_FALSE(pass.m_bDeclare);

    NapoleonRule::SetDECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS::FirstMust);
    Table fresh;
    fresh.P(P1).m_DealtCards = kLimit12;
    AI_DeclareBasic ai;
    EXPECT_TRUE(ai.ThinkDeclare(fresh.P(P1), fresh.gi).IsSame(Bid(D, 13)));

    // The least number 12 lets the same hand bid on its own.
    NapoleonRule::SetDECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS::Reset);
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(12);
    Table least12;
    least12.P(P1).m_DealtCards = kLimit12;
    EXPECT_TRUE(ai.ThinkDeclare(least12.P(P1), least12.gi).IsSame(Bid(D, 12)));
}

TEST_F(DeclareBasicTest, NothingBeatsTwentyInAnEarlierSuit) {
    // Overwhelming hearts still pass after Spade 20.
    const Cards hearts = {Card(S, 1),  Card(H, 11), Card(D, 11), JOKER,      Card(H, 1),
                          Card(H, 13), Card(H, 12), Card(H, 10), Card(H, 9), Card(H, 8)};
    EXPECT_EQ(AI_DeclareBasic::ChooseSuit(hearts), H);
    EXPECT_FALSE(Think(hearts, {Bid(S, 20)}).m_bDeclare);
}

TEST_F(DeclareBasicTest, TiesGoToTheEarlierSuit) {
    const Cards even = {Card(S, 13), Card(S, 12), Card(S, 10), Card(S, 9), Card(S, 8),
                        Card(C, 13), Card(C, 12), Card(C, 10), Card(C, 9), Card(C, 8)};
    EXPECT_FLOAT_EQ(AI_DeclareBasic::EvaluateHand(S, even), AI_DeclareBasic::EvaluateHand(C, even));
    EXPECT_EQ(AI_DeclareBasic::ChooseSuit(even), S);
    EXPECT_EQ(Think(even).SUIT(), S);
}

TEST_F(DeclareBasicTest, HouseRulesChangeTheHandValue) {
    struct Case {
        const char* name;
        NapoleonRule::E_SAME_2 same2;
        bool yoromeki;
        bool requireJoker;
        float value;
    };
    // Heart Q and Club 3 in the hand, one 2 (Heart 2), trump Spade as in kStrongSpades but
    // with Diamond 9 and Club 4 replaced.
    Cards hand = kStrongSpades;
    hand[8] = Card(H, 12);
    hand[9] = Card(C, 3);
    const std::vector<Case> cases = {
        {"same-2 from trick 1", NapoleonRule::E_SAME_2::FROM_TRICK_1, false, false, 16.4f},
        {"same-2 from trick 2", NapoleonRule::E_SAME_2::FROM_TRICK_2, false, false, 16.2f},
        {"no same-2", NapoleonRule::E_SAME_2::NONE, false, false, 15.4f},
        {"yoromeki queen", NapoleonRule::E_SAME_2::NONE, true, false, 15.9f},
        {"both extras", NapoleonRule::E_SAME_2::NONE, true, true, 16.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NapoleonRule::SetUSE_SAME_2(c.same2);
        NapoleonRule::SetYOROMEKI(c.yoromeki);
        NapoleonRule::SetREQUIRE_JOKER(c.requireJoker);
        EXPECT_NEAR(AI_DeclareBasic::EvaluateHand(S, hand), c.value, 1e-5f);
    }
}

}  // namespace
}  // namespace match_test
