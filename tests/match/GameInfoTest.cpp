/*
 * Tests the record of a match: who sits where, what was bid, which cards were played and which
 * side has how many points. Some tests fill a bare GameInfo with bids, while others use a Table,
 * whose five players are already registered. The answers are derived from the players' piles, the
 * old tricks and the current trick, so each test changes those and asks again. Rule settings made
 * here are undone by the MatchTest base.
 */
#include <gtest/gtest.h>

#include "match/MatchFixture.h"
#include "platform/core/Log.h"

namespace match_test {
namespace {

class GameInfoTest : public MatchTest {};

S_Declare Pass() {
    return S_Declare();
}
S_Declare Bid(E_SUIT suit, int number) {
    return S_Declare(true, suit, number);
}

TEST_F(GameInfoTest, SetPlayersOrdersTheSeatsByNumber) {
    std::array<Player, 5> seats;
    // A shuffled order, so that a seat is found by its number and not by its position in the
    // array.
    const E_PLAYER order[5] = {P3, DEALER, P4, P1, P2};
    std::array<Player*, 5> pointers{};
    for (size_t i = 0; i < 5; ++i) {
        seats[i].m_ePlayer = order[i];
        pointers[i] = &seats[i];
    }
    GameInfo gi;
    gi.SetPlayers(pointers);
    for (E_PLAYER e : Player::GetAllPlayer()) {
        ASSERT_NE(gi.GetPlayer(e), nullptr);
        EXPECT_EQ(gi.GetPlayer(e)->m_ePlayer, e);
        EXPECT_EQ(gi.GetPlayer(e)->GetGameInfo(), &gi);
    }
    // NUM is no seat, and a fresh record has no own seat yet; both lookups give null.
    EXPECT_EQ(gi.GetPlayer(E_PLAYER::NUM), nullptr);
    EXPECT_EQ(gi.GetMyPlayer(), nullptr);
    gi.m_eMyPlayer = P4;
    // P4 is the third entry of the shuffled order, hence index 2.
    EXPECT_EQ(gi.GetMyPlayer(), &seats[2]);
}

TEST_F(GameInfoTest, AdjustGapCountsFromTheOwnSeat) {
    GameInfo gi;
    gi.m_eMyPlayer = P3;
    // The gap is the number of steps forward from the own seat, wrapping after P4. From P3 (3) to
    // the dealer (0) it is 0 - 3 + 5 = 2.
    const std::pair<E_PLAYER, int> cases[] = {{P3, 0}, {P4, 1}, {DEALER, 2}, {P1, 3}, {P2, 4}};
    for (const auto& [seat, gap] : cases) {
        EXPECT_EQ(gi.AdjustGap(seat), gap) << NameOf(seat);
    }
}

TEST_F(GameInfoTest, DeclarationLogQueries) {
    GameInfo gi;
    for (int i = 0; i < 5; ++i) {
        gi.AddDeclareLog(Pass());
    }
    EXPECT_FALSE(gi.GetLastDeclare().has_value());

    GameInfo two;
    two.AddDeclareLog(Bid(H, 13));
    two.AddDeclareLog(Pass());
    // Three are requested but two exist, so two come back, newest first. Passes are included here,
    // whereas GetLastDeclare skips them.
    const std::vector<S_Declare> last = two.GetLastDeclares(3);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_FALSE(last[0].m_bDeclare);
    EXPECT_TRUE(last[1].IsSame(Bid(H, 13)));
    ASSERT_TRUE(two.GetLastDeclare().has_value());
    EXPECT_TRUE(two.GetLastDeclare()->IsSame(Bid(H, 13)));

    // Entry k belongs to seat k mod 5.
    GameInfo round;
    for (int k = 0; k < 7; ++k) {
        round.AddDeclareLog(Bid(S, 13 + k));
    }
    // Entries 0 and 5 are the dealer's, with the numbers 13 and 18. P3 has only entry 3, as entry
    // 8 was never made.
    const std::vector<S_Declare> dealer = round.GetPlayerDeclares(DEALER);
    ASSERT_EQ(dealer.size(), 2u);
    EXPECT_EQ(dealer[0].NUMBER(), 13);
    EXPECT_EQ(dealer[1].NUMBER(), 18);
    EXPECT_EQ(round.GetPlayerDeclares(P3).size(), 1u);
}

TEST_F(GameInfoTest, FirstTurnMustDeclareOnlyUnderFirstMust) {
    GameInfo gi;
    EXPECT_FALSE(gi.IsMustDeclare());
    NapoleonRule::SetDECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS::FirstMust);
    EXPECT_TRUE(gi.IsMustDeclare());
    // One entry in the log is enough to lift the duty from the next seat.
    gi.AddDeclareLog(Bid(C, 13));
    EXPECT_FALSE(gi.IsMustDeclare());
}

TEST_F(GameInfoTest, GoalsSidesAndResult) {
    Table t;
    t.gi.m_NapoleonDeclare = Bid(S, 16);
    t.gi.m_eNapoleonPlayer = P1;
    t.gi.m_eAdjutantPlayer = P3;
    EXPECT_EQ(t.gi.GetNapoleonForceGoalPoint(), 16);
    // There are 20 point cards. The allied side wins by keeping the Napoleon below 16, which takes
    // 20 - 16 + 1 = 5.
    EXPECT_EQ(t.gi.GetAlliedForceGoalPoint(), 5);
    EXPECT_EQ(t.gi.GetNapoleonForcePlayers(), (std::vector<E_PLAYER>{P1, P3}));

    Cards points = NapoleonRule::GetPointCardList(NapoleonRule::GetCards());
    t.P(P1).AddPointCards(Cards(points.begin(), points.begin() + 10));
    t.P(P3).AddPointCards(Cards(points.begin() + 10, points.begin() + 15));
    t.P(P4).AddPointCards(Cards(points.begin() + 15, points.end()));
    EXPECT_EQ(t.gi.GetNapoleonForcePoint(), 15);
    EXPECT_EQ(t.gi.GetAlliedForcePoint(), 5);
    EXPECT_FALSE(t.gi.IsNapoleonForceWin());

    t.P(P4).AddPointCards({});
    // This card already lies in P4's pile. Adding it again lifts the Napoleon side to exactly 16
    // without lowering the allied points, and reaching the goal exactly is a win.
    t.P(P3).AddPointCards({points.back()});
    EXPECT_EQ(t.gi.GetNapoleonForcePoint(), 16);
    EXPECT_TRUE(t.gi.IsNapoleonForceWin());

    t.gi.m_eMyPlayer = P4;
    t.P(P4).m_eRole = E_ROLE::ALLIED_FORCES;
    EXPECT_EQ(t.gi.GetPlayerSidePoint(), t.gi.GetAlliedForcePoint());
    t.gi.m_eMyPlayer = P3;
    // P3's role was never set, and a player without a role counts as being on the Napoleon side.
    EXPECT_EQ(t.gi.GetPlayerSidePoint(), 16);
}

TEST_F(GameInfoTest, NapoleonAsHisOwnAdjutantPlaysAgainstFour) {
    Table t;
    t.gi.m_eNapoleonPlayer = P2;
    t.gi.m_eAdjutantPlayer = P2;
    EXPECT_EQ(t.gi.GetNapoleonForcePlayers(), std::vector<E_PLAYER>{P2});
    t.P(P1).AddPointCards({Card(S, 1)});
    t.P(P2).AddPointCards({Card(S, 13)});
    t.P(P4).AddPointCards({Card(S, 12)});
    // P2 is both Napoleon and adjutant, but his pile is counted once.
    EXPECT_EQ(t.gi.GetNapoleonForcePoint(), 1);
    EXPECT_EQ(t.gi.GetAlliedForcePoint(), 2);
}

TEST_F(GameInfoTest, TricksAndPlayedCards) {
    NapoleonRule::SetTRUMP_SUIT(D);
    Table t;
    // The seats play in the order P2, P3, P4, dealer, P1, so Spade 4 comes from P4 and Spade 6
    // from P1.
    t.PlayCards(P2, {Card(S, 2), Card(S, 3), Card(S, 4), Card(S, 5), Card(S, 6)});
    t.EndTrick(P1);
    t.PlayCards(P1, {Card(H, 2), Card(H, 3)});

    EXPECT_EQ(t.gi.GetWhatTrick(), 2);
    EXPECT_EQ(t.gi.GetUsedCardInTrick(P4, 1), Card(S, 4));
    EXPECT_EQ(t.gi.GetUsedCardInTrick(P2, 2), Card(H, 3));
    EXPECT_EQ(t.gi.GetUsedCardInTrick(P3, 2), Trump::INVALID_ID);  // not yet played
    // Old tricks come first, then the current one, each in play order.
    EXPECT_EQ(t.gi.GetUsedCardsInAllTrick(), (Cards{Card(S, 2), Card(S, 3), Card(S, 4), Card(S, 5),
                                                    Card(S, 6), Card(H, 2), Card(H, 3)}));
    ASSERT_NE(t.gi.GetTrickInfo(1), nullptr);
    EXPECT_EQ(t.gi.GetTrickInfo(1)->m_eCurrentTrickLeader, P2);
    // The running trick is returned as the live record itself, not as a copy.
    EXPECT_EQ(t.gi.GetTrickInfo(2), &t.gi.m_sCurrentTrickInfo);

    platform::LogCapture capture;
    // Trick numbers start at 1 and only two exist, so 5 gives null and an error.
    EXPECT_EQ(t.gi.GetTrickInfo(5), nullptr);
    EXPECT_TRUE(capture.HasError("5は範囲外"));
}

TEST_F(GameInfoTest, CardHolderIsFoundInTheCurrentHands) {
    Table t;
    t.P(P3).m_DealtCards = {Card(D, 7), Card(C, 1)};
    t.P(P4).m_DealtCards = {Card(H, 7)};
    EXPECT_EQ(t.gi.GetPlayerHasCardInCurrentHand(Card(C, 1)), P3);
    EXPECT_EQ(t.gi.GetPlayerHasCardInCurrentHand(Card(S, 1)), E_PLAYER::NUM);
    // Playing the card takes it out of the current hand, although it stays in m_DealtCards.
    t.P(P3).AddUsedCard(Card(C, 1));
    EXPECT_EQ(t.gi.GetPlayerHasCardInCurrentHand(Card(C, 1)), E_PLAYER::NUM);
}

TEST_F(GameInfoTest, JokerRequestEndsOnceTheJokerIsPlayed) {
    NapoleonRule::SetREQUIRE_JOKER(true);
    NapoleonRule::SetTRUMP_SUIT(S);
    Table t;
    EXPECT_FALSE(t.gi.IsRequireJoker());  // empty trick
    t.Play(P1, Card(C, 3));
    EXPECT_TRUE(t.gi.IsRequireJoker());
    t.Play(P2, JOKER);
    EXPECT_FALSE(t.gi.IsRequireJoker());

    Table other;
    other.Play(P1, Card(C, 4));
    EXPECT_FALSE(other.gi.IsRequireJoker());  // another card led
    NapoleonRule::SetREQUIRE_JOKER(false);
    // Empties the trick so that the next Play becomes the lead. Otherwise Club 3 would be the
    // second card, and the expectation would hold even with the rule on.
    other.gi.m_sCurrentTrickInfo.Clear();
    other.Play(P1, Card(C, 3));
    EXPECT_FALSE(other.gi.IsRequireJoker());  // rule off
}

}  // namespace
}  // namespace match_test
