/*
 * Checks which card the basic AI names as adjutant card and which cards it throws away after
 * taking the extra ones. Both fixtures work alike: a helper sets the trump in the static
 * NapoleonRule settings, puts the same trump into the declaration of a new Table, gives a seat its
 * cards and asks a new AI object. Tests set the other rules before they call the helper. Chance
 * decisions are measured as shares over seeded draws, and the last test checks discards over 3000
 * seeded deals.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/AI_SelectAdjutantBasic.h"
#include "ai/AI_SelectHandBasic.h"
#include "framework/utility/ListUtility.h"
#include "match/MatchFixture.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

using E_SAME_2 = NapoleonRule::E_SAME_2;

class SelectAdjutantTest : public MatchTest {
protected:
    int32_t Name(E_SUIT trump, const Cards& hand, int declared = 13) {
        NapoleonRule::SetTRUMP_SUIT(trump);
        Table t;
        t.gi.m_NapoleonDeclare = S_Declare(true, trump, declared);
        t.P(P2).m_DealtCards = hand;
        AI_SelectAdjutantBasic ai;
        return ai.ThinkSelectCard(t.P(P2), t.gi);
    }
    // How often the answer is the given card over many draws.
    double Share(E_SUIT trump, const Cards& hand, int32_t card, int runs = 4000) {
        // Seeded once before the loop: seeding in each run would repeat the same draw, and the
        // share could only be 0 or 1. With 4000 runs a true share of 50% has a standard deviation
        // of about 0.008, so a margin of 0.03 leaves room for chance.
        platform::Random::Seed(1234);
        int hits = 0;
        for (int i = 0; i < runs; ++i) {
            hits += Name(trump, hand) == card ? 1 : 0;
        }
        return static_cast<double>(hits) / runs;
    }
};

TEST_F(SelectAdjutantTest, StrongestMissingSpecialCardFirst) {
    struct Case {
        const char* name;
        E_SUIT trump;
        Cards hand;
        int32_t expected;
    };
    const Cards filler = {Card(H, 3), Card(H, 4), Card(D, 5), Card(D, 6), Card(C, 7), Card(C, 8)};
    auto with = [&](Cards special) {
        Cards hand = filler;
        hand.insert(hand.end(), special.begin(), special.end());
        return hand;
    };
    // Each row holds three of the four special cards, so one is left to name. The jacks follow the
    // trump: the front jack is the trump's own, the back jack that of the other suit of the same
    // colour. With Club trump the missing back jack is the Spade J.
    const std::vector<Case> cases = {
        {"no Almighty", H, with({Card(H, 11), Card(D, 11), JOKER, Card(H, 1)}), Card(S, 1)},
        {"no front jack", H, with({Card(S, 1), Card(D, 11), JOKER, Card(H, 1)}), Card(H, 11)},
        {"no back jack", C, with({Card(S, 1), Card(C, 11), JOKER, Card(H, 1)}), Card(S, 11)},
        {"no Joker", D, with({Card(S, 1), Card(D, 11), Card(H, 11), Card(H, 1)}), JOKER},
    };
    // With a same-2 rule on, the 2 of trumps may be named first by chance, and the fixed answers
    // below would become random.
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Name(c.trump, c.hand), c.expected);
    }
}

TEST_F(SelectAdjutantTest, WithEverySpecialCardTheHighestFreeTrumpIsNamed) {
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    // The Spade A is the Almighty and held; the Spade J is the front jack and held.
    Cards hand = {Card(S, 1), Card(S, 11), Card(C, 11), JOKER,      Card(H, 3),
                  Card(H, 4), Card(D, 5),  Card(D, 6),  Card(C, 7), Card(C, 8)};
    EXPECT_EQ(Name(S, hand), Card(S, 13));
    hand[4] = Card(S, 13);
    hand[5] = Card(S, 12);
    EXPECT_EQ(Name(S, hand), Card(S, 10));
}

TEST_F(SelectAdjutantTest, WithoutJokerInPlayTheJokerIsNeverNamed) {
    NapoleonRule::SetUSE_JOKER(false);
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    const Cards hand = {Card(S, 1), Card(H, 11), Card(D, 11), Card(H, 1), Card(H, 13),
                        Card(H, 3), Card(D, 5),  Card(D, 6),  Card(C, 7), Card(C, 8)};
    EXPECT_EQ(Name(H, hand), Card(H, 12));
}

TEST_F(SelectAdjutantTest, JokerRequestMakesTheJokerANinetyPercentChoice) {
    NapoleonRule::SetREQUIRE_JOKER(true);
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    const Cards hand = {Card(S, 1), Card(H, 11), Card(D, 11), Card(H, 1), Card(H, 13),
                        Card(H, 3), Card(D, 5),  Card(D, 6),  Card(C, 7), Card(C, 8)};
    const double share = Share(H, hand, JOKER);
    EXPECT_NEAR(share, 0.90, 0.03);
}

TEST_F(SelectAdjutantTest, TwoOfTrumpsStaysFirstLessOftenWithMoreTrumps) {
    // Five trumps (Spade A counted as a spade for trump Spade): (100 - 50)% under
    // FROM_TRICK_1, (95 - 50)% under FROM_TRICK_2.
    const Cards hand = {Card(S, 1),  Card(S, 11), Card(C, 11), JOKER,      Card(S, 13),
                        Card(S, 12), Card(S, 5),  Card(D, 6),  Card(C, 7), Card(C, 8)};
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::FROM_TRICK_1);
    EXPECT_NEAR(Share(S, hand, Card(S, 2)), 0.50, 0.03);
    // This rule costs the 2 five points. The 55% left over goes to the Spade 10, the highest free
    // trump, because the hand holds A, K, Q and J.
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::FROM_TRICK_2);
    EXPECT_NEAR(Share(S, hand, Card(S, 2)), 0.45, 0.03);
    // Otherwise the walk goes on from the Ace: the King is free.
    EXPECT_NEAR(Share(S, hand, Card(S, 10)), 0.55, 0.03);
}

TEST_F(SelectAdjutantTest, YoromekiQueenWithLongTrumps) {
    NapoleonRule::SetYOROMEKI(true);
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    // Seven hearts with trump Heart, every special card held: the Heart Q with 70 %,
    // otherwise the free Heart K.
    const Cards hand = {Card(S, 1),  Card(H, 11), Card(D, 11), JOKER,      Card(H, 1),
                        Card(H, 10), Card(H, 9),  Card(H, 8),  Card(H, 7), Card(H, 6)};
    // Share starts from the same seed in both calls, so they judge the same draws, and the two
    // shares add up to 1 unless a third card is named.
    EXPECT_NEAR(Share(H, hand, Card(H, 12)), 0.70, 0.03);
    EXPECT_NEAR(Share(H, hand, Card(H, 13)), 0.30, 0.03);
}

// --- Discards ---------------------------------------------------------------------------

class SelectHandTest : public MatchTest {
protected:
    Cards Discard(E_SUIT trump, int declared, const Cards& dealt, const Cards& rest) {
        NapoleonRule::SetTRUMP_SUIT(trump);
        Table t;
        t.gi.m_NapoleonDeclare = S_Declare(true, trump, declared);
        Player& p = t.P(P1);
        p.m_DealtCards = dealt;
        p.m_DealtAdditionalCards = rest;
        AI_SelectHandBasic ai;
        return ai.ThinkDiscardCards(p, t.gi);
    }
};

TEST_F(SelectHandTest, TenTrumpsKeepOnlyTheSpecialCardsAndTheBestTrumps) {
    // Trump Heart, bid 13, five picture cards among the 13: need = 13 + 5 - 20 = -2.
    const Cards dealt = {Card(H, 1), Card(H, 2), Card(H, 3), Card(H, 4), Card(H, 5),
                         Card(H, 6), Card(H, 7), Card(H, 8), Card(H, 9), Card(H, 11)};
    const Cards rest = {Card(S, 1), Card(D, 11), Card(C, 13)};
    // The 13 cards hold ten hearts, and ten cards must stay. The Spade A and both red jacks are
    // kept, then the seven best other hearts: A and 9 down to 4. That drops the Heart 2 and 3 and
    // even the Club K, a picture card.
    Cards discards = Discard(H, 13, dealt, rest);
    std::sort(discards.begin(), discards.end());
    EXPECT_EQ(discards, (Cards{Card(H, 2), Card(H, 3), Card(C, 13)}));
}

TEST_F(SelectHandTest, FewerTrumpsKeepEveryPictureCard) {
    const Cards dealt = {Card(S, 1), Card(S, 3),  Card(S, 4), Card(S, 5),  Card(S, 6),
                         Card(H, 1), Card(H, 13), Card(D, 1), Card(D, 13), Card(C, 1)};
    const Cards rest = {Card(C, 10), Card(H, 5), Card(D, 6)};
    // With only five trumps the seven picture cards stay, the 10 counted among them, and the Spade
    // 4, 5 and 6 fill up the ten. The lowest trump goes with the two plain side cards.
    Cards discards = Discard(S, 13, dealt, rest);
    std::sort(discards.begin(), discards.end());
    EXPECT_EQ(discards, (Cards{Card(S, 3), Card(H, 5), Card(D, 6)}));
}

TEST_F(SelectHandTest, DiscardsAreTheRestInHandOrder) {
    // The answer lists the discards in the order of the 13 cards shown to the Napoleon.
    const Cards dealt = {Card(S, 1), Card(S, 3),  Card(S, 4), Card(S, 5),  Card(S, 6),
                         Card(H, 1), Card(H, 13), Card(D, 1), Card(D, 13), Card(C, 1)};
    const Cards rest = {Card(C, 10), Card(H, 5), Card(D, 6)};
    const Cards discards = Discard(S, 13, dealt, rest);
    // Not sorted first, as the order is under test. The Diamond 6 comes before the Heart 5
    // although the rest lists them the other way round, so the answer does not simply follow dealt
    // and then rest.
    EXPECT_EQ(discards, (Cards{Card(S, 3), Card(D, 6), Card(H, 5)}));
}

// Random deals under every rule combination: the answer is always a valid discard.
TEST_F(SelectHandTest, DiscardInvariantsOverRandomDeals) {
    platform::Random::Seed(99);
    // The settings come from i alone and repeat after 120 deals, so each pattern runs 25 times.
    // For i = 7 the Joker is out, Yoromeki is off and the bid is 20. The cards depend on the draws
    // before them, so a failing deal is reached again only by running the loop from the seed.
    for (int i = 0; i < 3000; ++i) {
        const bool useJoker = i % 2 == 0;
        NapoleonRule::SetUSE_JOKER(useJoker);
        NapoleonRule::SetREQUIRE_JOKER(useJoker && i % 3 == 0);
        NapoleonRule::SetYOROMEKI(i % 5 < 2);
        NapoleonRule::SetUSE_SAME_2(static_cast<E_SAME_2>(i % 3));
        const E_SUIT trump = static_cast<E_SUIT>(i % 4);
        const int declared = 13 + i % 8;
        Cards deck = Trump::GetShuffledCards(useJoker);
        const int nRest = NapoleonRule::REST_CARD_NUM();
        const Cards dealt(deck.begin(), deck.begin() + 10);
        const Cards rest(deck.begin() + 10, deck.begin() + 10 + nRest);
        const Cards discards = Discard(trump, declared, dealt, rest);

        SCOPED_TRACE(i);
        ASSERT_EQ(static_cast<int>(discards.size()), nRest);
        Cards all = dealt;
        all.insert(all.end(), rest.begin(), rest.end());
        for (int32_t id : discards) {
            EXPECT_TRUE(Trump::HasCard(id, all));
            // These three checks are given only the card and rely on the trump that Discard has
            // just set in NapoleonRule.
            EXPECT_FALSE(NapoleonRule::IsAlmighty(id));
            EXPECT_FALSE(NapoleonRule::IsFrontJack(id));
            EXPECT_FALSE(NapoleonRule::IsBackJack(id));
        }
        EXPECT_EQ(ListUtility::GetNoOverlapList(discards).size(), discards.size());
        // With the Joker in play it is kept: at most three special cards come before it.
        if (useJoker) {
            EXPECT_FALSE(Trump::HasCard(JOKER, discards));
        }
    }
}

}  // namespace
}  // namespace match_test
