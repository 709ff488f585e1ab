/*
 * Covers one seat of the match: its hand, the cards it may play, its points, and the hooks that
 * ask a strategy for a decision. The hand is not stored but worked out from the dealt, additional,
 * discarded and used cards, so the tests fill those fields and read the result. For the hooks, a
 * strategy with fixed answers is plugged into the player, and the tests check whether an answer is
 * accepted or replaced. Log messages serve as evidence of which path was taken.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "match/MatchFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

class PlayerTest : public MatchTest {};

// A strategy that answers fixed values and counts how often it is asked.
class FixedStrategy : public ::AI_Declare,
                      public ::AI_SelectAdjutant,
                      public ::AI_SelectHand,
                      public ::AI_UseCard {
public:
    S_Declare ThinkDeclare(const Player&, const GameInfo&) override {
        ++calls;
        return declare;
    }
    int32_t ThinkSelectCard(const Player&, const GameInfo&) override {
        ++calls;
        return card;
    }
    Cards ThinkDiscardCards(const Player&, const GameInfo&) override {
        ++calls;
        return discards;
    }
    int32_t ThinkUseCard(const Player&, const GameInfo&) override {
        ++calls;
        return card;
    }

    // Shared by all four questions, so zero means that none of them was asked.
    int calls = 0;
    S_Declare declare;
    // Until a test sets it, the answer for a card is the invalid ID.
    int32_t card = Trump::INVALID_ID;
    Cards discards;
};

// Holds a FixedStrategy shared by the four hooks of one seat.
struct Strategies {
    // The player takes over the four forwarders, but they keep a pointer to this object. It must
    // therefore stay at its address and outlive the last hook call; a copy would leave the
    // forwarders pointing at the original.
    explicit Strategies(Player& player) {
        auto declare = std::make_unique<DeclareFwd>(this);
        auto adjutant = std::make_unique<AdjutantFwd>(this);
        auto hand = std::make_unique<HandFwd>(this);
        auto use = std::make_unique<UseFwd>(this);
        player.m_AI_Declare = std::move(declare);
        player.m_AI_SelectAdjutant = std::move(adjutant);
        player.m_AI_SelectHand = std::move(hand);
        player.m_AI_UseCard = std::move(use);
    }
    // Each hook takes ownership of its own strategy object, so one FixedStrategy cannot be handed
    // over four times. The forwarders bridge that: each passes its question on to the shared
    // instance.
    struct DeclareFwd : ::AI_Declare {
        explicit DeclareFwd(Strategies* s) : s(s) {}
        S_Declare ThinkDeclare(const Player& p, const GameInfo& g) override {
            return s->fixed.ThinkDeclare(p, g);
        }
        Strategies* s;
    };
    struct AdjutantFwd : ::AI_SelectAdjutant {
        explicit AdjutantFwd(Strategies* s) : s(s) {}
        int32_t ThinkSelectCard(const Player& p, const GameInfo& g) override {
            return s->fixed.ThinkSelectCard(p, g);
        }
        Strategies* s;
    };
    struct HandFwd : ::AI_SelectHand {
        explicit HandFwd(Strategies* s) : s(s) {}
        Cards ThinkDiscardCards(const Player& p, const GameInfo& g) override {
            return s->fixed.ThinkDiscardCards(p, g);
        }
        Strategies* s;
    };
    struct UseFwd : ::AI_UseCard {
        explicit UseFwd(Strategies* s) : s(s) {}
        int32_t ThinkUseCard(const Player& p, const GameInfo& g) override {
            return s->fixed.ThinkUseCard(p, g);
        }
        Strategies* s;
    };
    FixedStrategy fixed;
};

// Unsorted on purpose, and holding the Joker. Tests that put the Joker out of play need a
// different hand.
const Cards kTenCards = {Card(S, 9),  Card(H, 2), Card(C, 1),  JOKER,       Card(S, 1),
                         Card(D, 10), Card(C, 5), Card(H, 12), Card(S, 13), Card(D, 4)};

TEST_F(PlayerTest, HandIsShownJokerFirstThenClubToSpadeWithTheAceLast) {
    Player player;
    player.m_DealtCards = {Card(S, 1),  Card(H, 12), Card(C, 1),  Card(S, 9), JOKER,
                           Card(D, 10), Card(H, 2),  Card(S, 13), Card(C, 5)};
    // Within a suit the Ace goes behind the King, as Club 5 before Club 1 and Spade 13 before
    // Spade 1 show.
    const Cards expected = {JOKER,       Card(C, 5), Card(C, 1),  Card(D, 10), Card(H, 2),
                            Card(H, 12), Card(S, 9), Card(S, 13), Card(S, 1)};
    EXPECT_EQ(player.GetCurrentHand(), expected);
    // SortForUI is a three-way comparison: zero for equal cards, negative when the first goes in
    // front. The suit decides before the number, so Spade 2 comes after the Ace of Hearts.
    EXPECT_EQ(Player::SortForUI(JOKER, JOKER), 0);
    EXPECT_LT(Player::SortForUI(JOKER, Card(C, 2)), 0);
    EXPECT_GT(Player::SortForUI(Card(S, 2), Card(H, 1)), 0);
}

TEST_F(PlayerTest, ExchangeKeepsTheHandAtTenCards) {
    Table t;
    Player& napoleon = t.P(P2);
    napoleon.m_DealtCards = kTenCards;
    EXPECT_EQ(napoleon.GetCurrentHand().size(), 10u);

    // With the three additional cards and no discards yet, thirteen cards are up for selection.
    napoleon.m_DealtAdditionalCards = Cards{Card(D, 2), Card(H, 1), Card(C, 3)};
    const Cards select = napoleon.GetCardsInSelectNapoleonHand();
    ASSERT_EQ(select.size(), 13u);
    // Dealt cards sorted, then the rest cards sorted.
    EXPECT_EQ(Cards(select.begin() + 10, select.end()),
              (Cards{Card(C, 3), Card(D, 2), Card(H, 1)}));
    EXPECT_EQ(select.front(), JOKER);

    // One of the additional cards and two of the dealt ones go out, so the hand is again 13 - 3 =
    // 10. Heart Ace stays in as a card gained by the exchange.
    napoleon.m_DiscardCards = Cards{Card(D, 2), Card(C, 5), Card(D, 4)};
    const Cards hand = napoleon.GetCurrentHand();
    EXPECT_EQ(hand.size(), 10u);
    EXPECT_TRUE(Trump::HasCard(Card(H, 1), hand));
    EXPECT_FALSE(Trump::HasCard(Card(C, 5), hand));
    EXPECT_EQ(napoleon.GetCurrentHandNum(), 10);

    // Discards are among the cards this seat knows to be out of the other hands.
    const Cards used = napoleon.GetUsedCards();
    EXPECT_EQ(used, (Cards{Card(D, 2), Card(C, 5), Card(D, 4)}));
}

TEST_F(PlayerTest, TenPlayedCardsEmptyTheHand) {
    Player player;
    player.m_DealtCards = kTenCards;
    for (int32_t id : kTenCards) {
        // Checked before each card is played, so the hand must count as non-empty right up to the
        // tenth.
        EXPECT_FALSE(player.IsEmptyHand());
        player.AddUsedCard(id);
    }
    EXPECT_TRUE(player.IsEmptyHand());
    EXPECT_TRUE(player.GetCurrentHand().empty());
    EXPECT_EQ(player.GetCurrentHandNum(), 0);
    EXPECT_EQ(player.GetLastUsedCard(), Card(D, 4));
}

TEST_F(PlayerTest, UseCardAcceptsOnlyLegalCards) {
    NapoleonRule::SetTRUMP_SUIT(H);
    Table t;
    t.P(P1).m_DealtCards = {Card(S, 4), Card(S, 7), Card(H, 1), JOKER};
    t.Play(DEALER, Card(S, 10));

    platform::LogCapture capture;
    // P1 holds spades and must follow the Spade lead. The Joker may be played as well, but the
    // trump Ace may not.
    EXPECT_EQ(t.P(P1).GetEnableUseCards(), (Cards{JOKER, Card(S, 4), Card(S, 7)}));
    EXPECT_FALSE(t.P(P1).UseCard(Card(H, 1)));
    // A refused card leaves both records alone: the trick still has only the dealer's card, and
    // the seat has used none.
    EXPECT_EQ(t.gi.m_sCurrentTrickInfo.GetCurrentCardNumber(), 1);
    EXPECT_TRUE(t.P(P1).GetOwnUsedCards().empty());
    EXPECT_TRUE(t.P(P1).UseCard(Card(S, 7)));
    EXPECT_EQ(t.gi.m_sCurrentTrickInfo.Cards(), (Cards{Card(S, 10), Card(S, 7)}));
    EXPECT_EQ(t.P(P1).GetLastUsedCard(), Card(S, 7));

    const auto infos = capture.Infos();
    // One message for the refusal and one for the accepted card. Listing the playable cards adds
    // none.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0], "PLAYER1は" + Trump::GetColorSuitAndNumberName(Card(H, 1)) + "を出せない");
    EXPECT_EQ(infos[1], "PLAYER1は" + Trump::GetColorSuitAndNumberName(Card(S, 7)) + "を出した");
}

TEST_F(PlayerTest, UseCardRefusesASixthCardAndASeatWithoutRecord) {
    Table t;
    t.P(P1).m_DealtCards = {Card(D, 5)};
    t.PlayCards(P2, {Card(S, 2), Card(S, 3), Card(S, 4), Card(S, 5), Card(S, 6)});
    platform::LogCapture capture;
    // All five seats have played and the trick has not been closed, so even a card from the hand
    // is refused.
    EXPECT_FALSE(t.P(P1).UseCard(Card(D, 5)));
    EXPECT_EQ(t.gi.m_sCurrentTrickInfo.GetCurrentCardNumber(), 5);

    // This player was never registered with a GameInfo and so has no trick to play into.
    Player lonely;
    lonely.m_DealtCards = {Card(D, 5)};
    EXPECT_FALSE(lonely.UseCard(Card(D, 5)));
    EXPECT_TRUE(lonely.GetOwnUsedCards().empty());
}

TEST_F(PlayerTest, JokerRequestForcesTheJoker) {
    NapoleonRule::SetREQUIRE_JOKER(true);
    NapoleonRule::SetTRUMP_SUIT(S);
    Table t;
    t.P(P1).m_DealtCards = {Card(C, 5), Card(C, 9), JOKER, Card(H, 3)};
    t.P(P2).m_DealtCards = {Card(C, 6), Card(H, 4)};
    // With the rule on, leading Club 3 demands the Joker from whoever holds it, even from a seat
    // that could follow suit.
    t.Play(DEALER, Card(C, 3));
    EXPECT_EQ(t.P(P1).GetEnableUseCards(), Cards{JOKER});
    // Without the Joker the seat follows suit as usual.
    EXPECT_EQ(t.P(P2).GetEnableUseCards(), Cards{Card(C, 6)});

    // The same trick is judged anew under the changed rule, since the playable cards are worked
    // out on each call.
    NapoleonRule::SetREQUIRE_JOKER(false);
    EXPECT_EQ(t.P(P1).GetEnableUseCards(), (Cards{JOKER, Card(C, 5), Card(C, 9)}));
}

TEST_F(PlayerTest, SeatOrderWraps) {
    // Three steps from seat 3 give 6, which wraps around five seats to 1.
    EXPECT_EQ(Player::GetNNextPlayer(P3, 3), P1);
    EXPECT_EQ(Player::GetNNextPlayer(P3, 0), P3);
    EXPECT_EQ(Player::GetPreviousPlayer(DEALER), P4);
    EXPECT_EQ(Player::GetNextPlayer(P4), DEALER);
    EXPECT_EQ(Player::GetAllPlayer(), (std::vector<E_PLAYER>{DEALER, P1, P2, P3, P4}));
}

TEST_F(PlayerTest, OnlyTheAlliedForcesAreOutsideTheNapoleonForce) {
    Player player;
    EXPECT_TRUE(player.IsInNapoleonForce());  // roles are not known while bidding
    for (E_ROLE role : {E_ROLE::NAPOLEON, E_ROLE::ADJUTANT, E_ROLE::NAPOLEON_AND_ADJUTANT}) {
        player.m_eRole = role;
        EXPECT_TRUE(player.IsInNapoleonForce());
    }
    player.m_eRole = E_ROLE::ALLIED_FORCES;
    EXPECT_FALSE(player.IsInNapoleonForce());
}

TEST_F(PlayerTest, PointCardsAreKeptAndShownSorted) {
    Player player;
    player.AddPointCards({Card(S, 1), Card(C, 10)});
    player.AddPointCards({Card(H, 13)});
    // Each point card is worth one point, so the score is the size of the pile gathered over both
    // calls.
    EXPECT_EQ(player.GetPoint(), 3);
    EXPECT_EQ(player.GetPointCards(), (Cards{Card(C, 10), Card(H, 13), Card(S, 1)}));
}

// --- Hooks ------------------------------------------------------------------------------

TEST_F(PlayerTest, HooksWithoutStrategyFallBack) {
    // The seed makes the random choices repeatable, but the expectations only ask for a valid
    // choice and do not depend on what the seed yields.
    platform::Random::Seed(7);
    Table t;
    Player& p = t.P(P3);
    p.m_DealtCards = kTenCards;
    p.m_DealtAdditionalCards = Cards{Card(D, 2), Card(H, 1), Card(C, 3)};
    platform::LogCapture capture;

    const S_Declare decl = p.AI_Declare();
    EXPECT_FALSE(decl.m_bDeclare);
    // Without a strategy the adjutant card falls back to the Almighty.
    EXPECT_EQ(p.AI_SelectAdjutant(), NapoleonRule::GetAlmighty());
    const Cards discards = p.AI_SelectHand();
    EXPECT_EQ(discards.size(), 3u);
    for (int32_t id : discards) {
        // The discards may come from the dealt as well as the additional cards.
        EXPECT_TRUE(Trump::HasCard(id, p.GetCardsInSelectNapoleonHand()));
    }
    const int32_t card = p.AI_UseCard();
    EXPECT_TRUE(Trump::HasCard(card, p.GetEnableUseCards()));

    // A missing strategy is an accepted situation, reported as information and not as an error.
    EXPECT_TRUE(capture.Errors().empty());
    const auto infos = capture.Infos();
    // Each message is searched for on its own, so further information lines or another order would
    // not matter.
    EXPECT_NE(std::find(infos.begin(), infos.end(), "PLAYER3 AIがセットされてない。宣言しない"),
              infos.end());
    EXPECT_NE(std::find(infos.begin(), infos.end(),
                        "PLAYER3 AIがセットされてない。オールマイティを副官指名カードとする"),
              infos.end());
    EXPECT_NE(std::find(infos.begin(), infos.end(),
                        "PLAYER3 AIがセットされてない。手札からランダムに3枚選ぶ"),
              infos.end());
    EXPECT_NE(std::find(infos.begin(), infos.end(),
                        "PLAYER3 AIがセットされてない。使えるカードをランダムで出す"),
              infos.end());
}

// The Joker is out of play here, yet the strategy still names it. Both hooks must notice this, log
// an error and use their fallback.
TEST_F(PlayerTest, JokerAnswersWithoutJokerInPlayAreReplaced) {
    NapoleonRule::SetUSE_JOKER(false);
    Table t;
    Player& p = t.P(P1);
    Strategies strategies(p);
    p.m_DealtCards = {Card(S, 9),  Card(H, 2), Card(C, 1),  Card(S, 2),  Card(S, 1),
                      Card(D, 10), Card(C, 5), Card(H, 12), Card(S, 13), Card(D, 4)};
    // Two additional cards instead of three, so the seat has to discard two.
    p.m_DealtAdditionalCards = Cards{Card(D, 2), Card(H, 1)};
    strategies.fixed.card = JOKER;
    strategies.fixed.discards = {JOKER, Card(D, 2)};
    platform::LogCapture capture;

    EXPECT_EQ(p.AI_SelectAdjutant(), NapoleonRule::GetAlmighty());
    EXPECT_TRUE(capture.HasError(
        "PLAYER1 AIが無効なJokerを返したときはオールマイティを副官指名カードとする"));
    const Cards discards = p.AI_SelectHand();
    EXPECT_TRUE(
        capture.HasError("PLAYER1 AIが無効なJokerを含む値を返したときはランダム選択に移る"));
    // The replacement has as many cards as were added, and the Joker is not among them.
    EXPECT_EQ(discards.size(), 2u);
    EXPECT_FALSE(Trump::HasCard(JOKER, discards));
}

// A list of discards is accepted only if it has as many cards as were added, names no card twice
// and contains only cards from the thirteen. Otherwise it is replaced as a whole.
TEST_F(PlayerTest, DiscardsThatWouldBreakTheHandAreReplaced) {
    struct Case {
        const char* name;
        Cards discards;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"three cards of the thirteen", {Card(D, 2), Card(S, 9), Card(H, 1)}, true},
        {"too few", {Card(D, 2), Card(S, 9)}, false},
        {"too many", {Card(D, 2), Card(S, 9), Card(H, 1), Card(C, 3)}, false},
        {"repeated card", {Card(D, 2), Card(D, 2), Card(H, 1)}, false},
        {"card not held", {Card(D, 2), Card(D, 13), Card(H, 1)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table, strategy and capture for each case, so no hand or error carries over.
        Table t;
        Player& p = t.P(P1);
        Strategies strategies(p);
        p.m_DealtCards = kTenCards;
        p.m_DealtAdditionalCards = Cards{Card(D, 2), Card(H, 1), Card(C, 3)};
        strategies.fixed.discards = c.discards;
        platform::LogCapture capture;
        const Cards discards = p.AI_SelectHand();
        // A rejected list has the wrong length, a repeated card or a card not held, so it cannot
        // equal a valid replacement. Equality therefore tells whether the answer was taken, and an
        // accepted list keeps its order.
        EXPECT_EQ(discards == c.discards, c.accepted);
        EXPECT_EQ(discards.size(), 3u);
        // An error is logged exactly when the list was replaced.
        EXPECT_EQ(capture.Errors().empty(), c.accepted);
    }
}

TEST_F(PlayerTest, OnlyLegalCardIsPlayedWithoutAskingTheStrategy) {
    NapoleonRule::SetTRUMP_SUIT(C);
    Table t;
    Player& p = t.P(P1);
    Strategies strategies(p);
    // One Spade against two Hearts: the Spade lead leaves Spade 4 as the only legal card.
    p.m_DealtCards = {Card(S, 4), Card(H, 7), Card(H, 1)};
    t.Play(DEALER, Card(S, 10));
    platform::LogCapture capture;
    EXPECT_EQ(p.AI_UseCard(), Card(S, 4));
    EXPECT_EQ(strategies.fixed.calls, 0);
    // The whole list is compared, so this must be the only information message of the call.
    EXPECT_EQ(capture.Infos(),
              std::vector<std::string>{"PLAYER1 出せるカードが1枚しかないので考えずに出す"});
}

TEST_F(PlayerTest, IllegalStrategyCardIsReplacedByARandomLegalCard) {
    platform::Random::Seed(11);
    NapoleonRule::SetTRUMP_SUIT(C);
    Table t;
    Player& p = t.P(P1);
    Strategies strategies(p);
    p.m_DealtCards = {Card(S, 4), Card(S, 8), Card(H, 1)};
    t.Play(DEALER, Card(S, 10));
    // Heart Ace is in the hand but not legal, because P1 can still follow the Spade lead.
    strategies.fixed.card = Card(H, 1);
    platform::LogCapture capture;
    const int32_t card = p.AI_UseCard();
    EXPECT_TRUE(card == Card(S, 4) || card == Card(S, 8));
    // The message ends with the name of the rejected card, not of the one played in its place.
    EXPECT_TRUE(capture.HasError("PLAYER1 AIが無効値を返したときは使えるカードをランダムで出す" +
                                 Trump::GetColorSuitAndNumberName(Card(H, 1))));

    // A legal answer is taken as it is.
    strategies.fixed.card = Card(S, 8);
    // Removes the error of the first call, which would make the emptiness check below fail.
    capture.Clear();
    EXPECT_EQ(p.AI_UseCard(), Card(S, 8));
    EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
}  // namespace match_test
