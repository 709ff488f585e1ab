/*
 * Tests what an observer can infer about the cards in other hands. The inputs are the cards the
 * observer has held or discarded, the cards already played, and the voids shown by seats that did
 * not follow the led suit. Each test builds a Table, puts cards on it without a legality check,
 * and compares the remaining suits, seats or cards. The last two tests cover the narrowing that
 * combines the candidates of all other seats.
 */
#include <gtest/gtest.h>

#include "match/MatchFixture.h"

namespace match_test {
namespace {

using Suits = std::vector<E_SUIT>;
// Results are compared as vectors, so the order of the suits matters too.
const Suits kAll = {S, H, D, C};

class CardLocationTest : public MatchTest {};

TEST_F(CardLocationTest, BeforePlayEverySuitIsOpenUnlessTheObserverKnowsAllOfIt) {
    Table t;
    for (E_PLAYER e : Player::GetAllPlayer()) {
        EXPECT_EQ(t.gi.GetMaybeHasSuit(e, &t.P(DEALER)), kAll);
    }
    // A Napoleon who took and discarded hearts knows all thirteen of them.
    Player& napoleon = t.P(P2);
    for (int n = 1; n <= 10; ++n) {
        napoleon.m_DealtCards.push_back(Card(H, n));
    }
    // Ten dealt hearts and these three make thirteen. They count as known although they have been
    // discarded again.
    napoleon.m_DealtAdditionalCards = Cards{Card(H, 11), Card(H, 12), Card(H, 13)};
    napoleon.m_DiscardCards = Cards{Card(H, 11), Card(H, 12), Card(H, 13)};
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P1, &napoleon), (Suits{S, D, C}));
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P2, &napoleon), kAll);  // not for its own seat
    // Without an observer only the table can rule out a suit, and no card has been played.
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P1, nullptr), kAll);
}

TEST_F(CardLocationTest, FailingToFollowShowsAVoid) {
    NapoleonRule::SetTRUMP_SUIT(D);
    Table t;
    t.PlayCards(DEALER, {Card(S, 5), Card(H, 9), JOKER, Card(S, 12)});
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P1, nullptr), (Suits{H, D, C}));  // Heart on a Spade lead
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P2, nullptr), kAll);              // the Joker shows nothing
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P3, nullptr), kAll);
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P4, nullptr), kAll);  // has not played yet
    // Spade is missing because one seat, P1, cannot hold it: the result keeps the suits still open
    // for every seat.
    EXPECT_EQ(t.gi.GetAllPlayerMaybeHasSuit(nullptr), (Suits{H, D, C}));
}

TEST_F(CardLocationTest, JokerLeadAsksForTheTrumpSuit) {
    NapoleonRule::SetTRUMP_SUIT(C);
    Table t;
    t.PlayCards(P3, {JOKER, Card(C, 5), Card(H, 4)});
    // Closing the trick moves it from the current record to the old ones, so the void has to be
    // found in the history.
    t.EndTrick(P3);
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P4, nullptr), kAll);
    // The dealer answered the Joker lead with a Heart, which rules out Club, the trump suit.
    EXPECT_EQ(t.gi.GetMaybeHasSuit(DEALER, nullptr), (Suits{S, H, D}));
    EXPECT_EQ(t.gi.GetMaybeHasSuit(P3, nullptr), kAll);
}

TEST_F(CardLocationTest, PossibleAdjutants) {
    NapoleonRule::SetTRUMP_SUIT(S);
    Table t;
    t.gi.m_nAdjutantCardID = Card(D, 1);
    // P2 and P4 do not follow the Diamond lead, so neither can hold the Ace of Diamonds that names
    // the adjutant.
    t.PlayCards(DEALER, {Card(D, 5), Card(D, 9), Card(C, 3), Card(D, 2), Card(H, 2)});
    t.EndTrick(P1);
    EXPECT_EQ(t.gi.GetMaybeAdjutantPlayer(&t.P(DEALER)), (std::vector<E_PLAYER>{DEALER, P1, P3}));

    // The Joker belongs to no suit, so a shown void excludes nobody.
    t.gi.m_nAdjutantCardID = JOKER;
    EXPECT_EQ(t.gi.GetMaybeAdjutantPlayer(&t.P(DEALER)), Player::GetAllPlayer());
    // Once the adjutant is public, the recorded seat is the answer and no inference is needed.
    t.gi.m_bPublicAdjutant = true;
    t.gi.m_eAdjutantPlayer = P4;
    EXPECT_EQ(t.gi.GetMaybeAdjutantPlayer(&t.P(DEALER)), std::vector<E_PLAYER>{P4});
}

TEST_F(CardLocationTest, CardsASeatMayHoldLeaveOutWhatTheObserverHasSeen) {
    NapoleonRule::SetTRUMP_SUIT(H);
    Table t;
    Player& me = t.P(DEALER);
    me.m_DealtCards = {Card(S, 1), Card(S, 2), Card(H, 3)};
    t.PlayCards(DEALER, {Card(S, 2), Card(C, 7), Card(S, 9)});
    const Cards p1 = me.GetMaybeHasCards(P1);
    EXPECT_FALSE(Trump::HasCard(Card(S, 1), p1));   // own card
    EXPECT_FALSE(Trump::HasCard(Card(C, 7), p1));   // played
    EXPECT_FALSE(Trump::HasCard(Card(S, 13), p1));  // void in Spade
    EXPECT_TRUE(Trump::HasCard(JOKER, p1));
    // The observer's own Spade 2 has also been played but is subtracted once. The unseen spades
    // are thirteen less 1, 2 and 9, and the result is 38.
    EXPECT_EQ(p1.size(), 53u - 3u - 2u - 10u);  // 3 own, 2 more played, 10 unseen spades
    // The second argument names further cards to leave out. P2 followed suit, so no void applies:
    // 53 - 3 - 2 - 2 = 46.
    const Cards p2 = me.GetMaybeHasCards(P2, Cards{JOKER, Card(D, 4)});
    EXPECT_EQ(p2.size(), 53u - 3u - 2u - 2u);
}

// Trick 10: the observer is the Napoleon, so the only unseen cards are the four still held,
// and the voids shown earlier pin the seats one after another.
TEST_F(CardLocationTest, LastTrickPinsTheSeatsOneAfterAnother) {
    NapoleonRule::SetTRUMP_SUIT(H);
    Table t;
    // Each row is one trick in seat order from the dealer. P1 fails to follow Heart, Diamond and
    // Club, P2 Diamond and Club, P3 only Club, and P4 always follows.
    const std::vector<Cards> tricks = {
        {Card(H, 3), Card(S, 3), Card(H, 4), Card(H, 5), Card(H, 6)},
        {Card(D, 3), Card(S, 4), Card(S, 5), Card(D, 4), Card(D, 5)},
        {Card(C, 3), Card(S, 6), Card(S, 7), Card(S, 8), Card(C, 4)},
        {Card(S, 1), Card(S, 9), Card(S, 10), Card(S, 11), Card(S, 12)},
        {Card(H, 7), Card(C, 1), Card(H, 8), Card(H, 9), Card(H, 10)},
        {Card(D, 1), Card(C, 5), Card(D, 6), Card(D, 7), Card(D, 8)},
        {Card(C, 6), Card(C, 7), Card(C, 8), Card(D, 9), Card(C, 9)},
        {Card(D, 10), Card(H, 11), Card(C, 10), Card(D, 11), Card(D, 12)},
        {Card(C, 11), Card(H, 12), Card(S, 13), Card(H, 13), Card(C, 12)},
    };
    const Cards last = {Card(H, 1), Card(S, 2), Card(H, 2), Card(D, 2), Card(C, 2)};
    for (size_t i = 0; i < 5; ++i) {
        Player& p = t.players[i];
        for (const Cards& trick : tricks) {
            p.m_DealtCards.push_back(trick[i]);
        }
        p.m_DealtCards.push_back(last[i]);
    }
    Player& me = t.P(DEALER);
    me.m_DealtAdditionalCards = Cards{JOKER, Card(D, 13), Card(C, 13)};
    // Discarding exactly the three extra cards leaves the dealt ten as the hand. Unseen are 53 -
    // 45 played - 3 discarded - 1 still held = 4.
    me.m_DiscardCards = me.m_DealtAdditionalCards;
    for (const Cards& trick : tricks) {
        // The dealer must lead every trick, because the columns above are matched to seats by
        // position.
        t.PlayCards(DEALER, trick);
        t.EndTrick(DEALER);
    }
    ASSERT_EQ(t.gi.GetWhatTrick(), 10);

    // Before narrowing: each seat's candidates are the four unseen cards minus its voids.
    EXPECT_EQ(me.GetMaybeHasCards(P1), Cards{Card(S, 2)});
    EXPECT_EQ(me.GetMaybeHasCards(P2), (Cards{Card(S, 2), Card(H, 2)}));
    EXPECT_EQ(me.GetMaybeHasCards(P4).size(), 4u);

    // P1 can only hold Spade 2. Taking that from P2 leaves Heart 2, taking both from P3 leaves
    // Diamond 2, and P4 is left with Club 2.
    const auto maybe = me.GetOtherMaybeHasCards();
    ASSERT_EQ(maybe.size(), 4u);
    EXPECT_EQ(maybe.at(P1), Cards{Card(S, 2)});
    EXPECT_EQ(maybe.at(P2), Cards{Card(H, 2)});
    EXPECT_EQ(maybe.at(P3), Cards{Card(D, 2)});
    EXPECT_EQ(maybe.at(P4), Cards{Card(C, 2)});
    EXPECT_EQ(maybe.count(DEALER), 0u);
}

TEST_F(CardLocationTest, NarrowingStopsWhenNoSeatCanBePinned) {
    NapoleonRule::SetTRUMP_SUIT(H);
    Table t;
    t.P(DEALER).m_DealtCards = {Card(S, 1)};
    const auto maybe = t.P(DEALER).GetOtherMaybeHasCards();
    for (const auto& [seat, cards] : maybe) {
        // 53 cards less the observer's one. No seat is down to a single candidate, so the
        // narrowing has nothing to start from and must still end.
        EXPECT_EQ(cards.size(), 52u) << NameOf(seat);
    }
}

}  // namespace
}  // namespace match_test
