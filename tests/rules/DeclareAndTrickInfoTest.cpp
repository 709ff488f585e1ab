/*
 * Checks the two small value types of a round: a declaration (declared or not, suit, number) and a
 * trick (its leader and the cards played so far). Both suites are aliases of RuleFixture, since
 * the types read settings that NapoleonRule holds in static state, such as the least number and
 * the trump suit. A trick derives its seats from the leader and the order of AddCard, so most
 * tests set the leader first and then add cards. Seat::NUM and E_SUIT::NUM stand for "none"
 * throughout.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "rules/RuleFixture.h"
#include "rules/S_Declare.h"
#include "rules/S_TrickInfo.h"

namespace {

using E_SUIT = Trump::E_SUIT;

using DeclareTest = RuleFixture;
using TrickInfoTest = RuleFixture;

TEST_F(DeclareTest, NewDeclarationIsAPassAtTheCurrentLeastNumber) {
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(12);
    const S_Declare fresh;
    EXPECT_FALSE(fresh.m_bDeclare);
    EXPECT_EQ(fresh.SUIT(), E_SUIT::NUM);
    EXPECT_EQ(fresh.NUMBER(), 12);
    // Read at construction, not later.
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(13);
    EXPECT_EQ(fresh.NUMBER(), 12);
}

TEST_F(DeclareTest, CopySameAndSpade20) {
    S_Declare d(true, E_SUIT::SPADE, 20);
    EXPECT_TRUE(d.IsSpade20());
    S_Declare copy = d.Copy();
    EXPECT_TRUE(copy.IsSame(d));
    // Changing the number to 19 affects the copy alone, which shows that Copy shares nothing with
    // its source.
    copy.SetNUMBER(19);
    EXPECT_FALSE(copy.IsSame(d));
    EXPECT_FALSE(copy.IsSpade20());
    EXPECT_TRUE(d.IsSpade20());
    EXPECT_FALSE(S_Declare(true, E_SUIT::HEART, 20).IsSpade20());
    // Suit and number agree here; the declared flag alone makes the two differ.
    EXPECT_FALSE(S_Declare(true, E_SUIT::SPADE, 20).IsSame(S_Declare(false, E_SUIT::SPADE, 20)));
    S_Declare s;
    s.SetSUIT(E_SUIT::CLUB);
    EXPECT_EQ(s.m_eSuit, E_SUIT::CLUB);
}

TEST_F(TrickInfoTest, SeatsFollowTheLeader) {
    S_TrickInfo trick;
    // Play goes round from the leader: PLAYER3, PLAYER4, DEALER, then on to PLAYER2 in the fifth
    // and last position.
    trick.m_eCurrentTrickLeader = Seat::PLAYER3;
    for (int32_t id : {5, 7, 9}) {
        trick.AddCard(id);
    }
    EXPECT_EQ(trick.GetCurrentCardNumber(), 3);
    EXPECT_FALSE(trick.IsFinish());
    EXPECT_EQ(trick.GetPlayer(0), Seat::PLAYER3);
    EXPECT_EQ(trick.GetPlayer(1), Seat::PLAYER4);
    EXPECT_EQ(trick.GetPlayer(2), Seat::DEALER);
    // GetPlayer goes by the cards on the table: with three played, position 3 has no seat yet.
    // GetIndex counts from the leader alone.
    EXPECT_EQ(trick.GetPlayer(3), Seat::NUM);  // not played yet
    EXPECT_EQ(trick.GetPlayer(-1), Seat::NUM);
    EXPECT_EQ(trick.GetFinishedPlayers(),
              (std::vector<Seat>{Seat::PLAYER3, Seat::PLAYER4, Seat::DEALER}));
    EXPECT_EQ(trick.GetIndex(Seat::PLAYER3), 0);
    EXPECT_EQ(trick.GetIndex(Seat::DEALER), 2);
    EXPECT_EQ(trick.GetIndex(Seat::PLAYER2), 4);  // whether or not it has played
    EXPECT_EQ(trick.GetIndex(Seat::NUM), -1);
    trick.AddCard(11);
    trick.AddCard(13);
    EXPECT_TRUE(trick.IsFinish());
    EXPECT_EQ(trick.GetPlayer(4), Seat::PLAYER2);
}

TEST_F(TrickInfoTest, WithoutLeaderThereAreNoSeats) {
    S_TrickInfo trick;
    trick.AddCard(3);
    // A card lies at position 0, yet without a leader there is no seat to give it to.
    EXPECT_EQ(trick.GetPlayer(0), Seat::NUM);
    EXPECT_EQ(trick.GetIndex(Seat::DEALER), -1);
    EXPECT_TRUE(trick.GetFinishedPlayers().empty());
}

TEST_F(TrickInfoTest, LeadSuit) {
    S_TrickInfo trick;
    {
        // The capture ends with this block, so it holds only the error from asking an empty trick
        // for its suit.
        platform::LogCapture capture;
        EXPECT_EQ(trick.GetLeadSuit(), E_SUIT::NUM);
        EXPECT_EQ(capture.Errors(), std::vector<std::string>{"カードが一枚も出されていない"});
    }
    trick.AddCard(30);
    // Suits take thirteen ids each in the order spade, heart, diamond, club, so 30 / 13 = 2 is
    // diamond.
    EXPECT_EQ(trick.GetLeadSuit(), E_SUIT::DIAMOND);
    trick.Clear();
    NapoleonRule::SetTRUMP_SUIT(E_SUIT::CLUB);
    // A leading Joker counts as the trump suit, here club; the spade played after it (id 3) has no
    // say.
    trick.AddCard(Trump::GetJokerID());
    trick.AddCard(3);
    EXPECT_EQ(trick.GetLeadSuit(), E_SUIT::CLUB);
}

TEST_F(TrickInfoTest, CardsCopiesClearAndSameness) {
    S_TrickInfo trick;
    trick.m_eCurrentTrickLeader = Seat::PLAYER1;
    trick.AddCard(4);
    trick.AddCard(52);
    S_TrickInfo copy = trick.Copy();
    EXPECT_TRUE(copy.IsSame(trick));
    copy.AddCard(8);
    EXPECT_FALSE(copy.IsSame(trick));
    EXPECT_EQ(trick.GetCurrentCardNumber(), 2);

    auto cards = trick.GetCurrentCards();
    // The list is a vector of its own, so adding to it leaves the trick at two cards.
    cards.push_back(1);
    EXPECT_EQ(trick.GetCurrentCardNumber(), 2);
    EXPECT_EQ(trick.GetCardID(1), 52);

    // Same cards but another leader: sameness covers both.
    S_TrickInfo otherLeader = trick.Copy();
    otherLeader.m_eCurrentTrickLeader = Seat::PLAYER2;
    EXPECT_FALSE(otherLeader.IsSame(trick));

    trick.Clear();
    EXPECT_TRUE(trick.IsNoCards());
    // Clear also drops the leader, so it must be set again before seats can be asked for.
    EXPECT_EQ(trick.m_eCurrentTrickLeader, Seat::NUM);
}

TEST_F(TrickInfoTest, CardAtAnEmptyPositionIsReported) {
    S_TrickInfo trick;
    trick.AddCard(4);
    platform::LogCapture capture;
    // Position 0 holds the only card, so 1 is the first empty one. Each bad position yields
    // INVALID_ID and one error naming it.
    EXPECT_EQ(trick.GetCardID(1), Trump::INVALID_ID);
    EXPECT_EQ(trick.GetCardID(-1), Trump::INVALID_ID);
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"1は範囲外", "-1は範囲外"}));
}

}  // namespace
