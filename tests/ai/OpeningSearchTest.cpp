#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/AI_SelectAdjutantSearch.h"
#include "ai/AI_SelectHandSearch.h"
#include "ai/OpeningSearch.h"
#include "framework/utility/ListUtility.h"
#include "match/MatchFixture.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

SearchBudget SmallBudget() {
    SearchBudget budget;
    budget.openingDeals = 8;
    return budget;
}

class OpeningSearchTest : public MatchTest {};

// Every discard set to try is a set of the rules' size from the hand, and none holds the kept
// card; every set of the pool's cheapest cards is among them.
TEST_F(OpeningSearchTest, DiscardCandidatesAreSetsOfTheHandWithoutTheKeptCard) {
    SearchRandom random(5);
    for (int i = 0; i < 400; ++i) {
        const bool useJoker = i % 2 == 0;
        NapoleonRule::SetUSE_JOKER(useJoker);
        const E_SUIT trump = static_cast<E_SUIT>(i % 4);
        const SearchRules rules = SearchRules::FromSettings(trump);
        std::vector<int32_t> deck = NapoleonRule::GetCards();
        random.Shuffle(deck);
        const int num = rules.restCardNum;
        const uint64_t cards =
            cardset::Of(Cards(deck.begin(), deck.begin() + NapoleonRule::MAX_HAND + num));
        const uint64_t keep = cardset::Bit(deck[static_cast<size_t>(i % 13)]);
        const std::vector<uint64_t> sets = opening::DiscardCandidates(rules, cards, num, keep, 7);

        SCOPED_TRACE(i);
        ASSERT_EQ(num, useJoker ? 3 : 2);
        // C(7, 3) = 35 and C(7, 2) = 21 sets of the pool, and at most three by the quick rules.
        const size_t pool = useJoker ? 35 : 21;
        EXPECT_GE(sets.size(), pool);
        EXPECT_LE(sets.size(), pool + 3);
        for (uint64_t set : sets) {
            EXPECT_EQ(cardset::Count(set), num);
            EXPECT_EQ(set & ~cards, 0U);
            EXPECT_EQ(set & keep, 0U);
            EXPECT_EQ(std::count(sets.begin(), sets.end(), set), 1);
        }
    }
}

// The searching discard under several rule sets: the rules' number of cards, all from the
// thirteen, none twice, and never the named adjutant card, wherever it lies (dealt, among the
// rest cards, or with another seat).
TEST_F(OpeningSearchTest, SearchDiscardKeepsTheNamedCardAndTheHandSize) {
    platform::Random::Seed(77);
    for (int i = 0; i < 60; ++i) {
        const bool useJoker = i % 2 == 0;
        NapoleonRule::SetUSE_JOKER(useJoker);
        NapoleonRule::SetYOROMEKI(i % 3 == 0);
        const E_SUIT trump = static_cast<E_SUIT>(i % 4);
        NapoleonRule::SetTRUMP_SUIT(trump);
        const int nRest = NapoleonRule::REST_CARD_NUM();
        const Cards deck = Trump::GetShuffledCards(useJoker);
        Table t;
        t.gi.m_NapoleonDeclare = S_Declare(true, trump, 13 + i % 5);
        Player& p = t.P(P3);
        p.m_DealtCards = Cards(deck.begin(), deck.begin() + 10);
        p.m_DealtAdditionalCards = Cards(deck.begin() + 10, deck.begin() + 10 + nRest);
        // A cheap dealt card, a rest card, or a card of another seat.
        const size_t named = i % 3 == 0 ? static_cast<size_t>(i % 10) : i % 3 == 1 ? 10 : 20;
        t.gi.m_nAdjutantCardID = deck[named];
        const Cards discards = AI_SelectHandSearch(SmallBudget()).ThinkDiscardCards(p, t.gi);

        SCOPED_TRACE(i);
        ASSERT_EQ(static_cast<int>(discards.size()), nRest);
        const Cards all = p.GetCardsInSelectNapoleonHand();
        for (int32_t id : discards) {
            EXPECT_TRUE(Trump::HasCard(id, all));
            EXPECT_NE(id, t.gi.m_nAdjutantCardID);
        }
        EXPECT_EQ(ListUtility::GetNoOverlapList(discards).size(), discards.size());
    }
}

// On the same deals, putting down the Almighty, the Joker and the trump Ace loses to putting
// down three low plain cards: the comparison sees a plain difference of plans.
TEST_F(OpeningSearchTest, BestPlanKeepsTheStrongCards) {
    const SearchRules rules = SearchRules::FromSettings(H);
    opening::Plan plan;
    plan.me = 0;
    plan.myCards = cardset::Of({Card(S, 1), JOKER, Card(H, 1), Card(H, 11), Card(D, 11),
                                Card(H, 13), Card(H, 12), Card(H, 10), Card(S, 13), Card(C, 2),
                                Card(C, 3), Card(D, 4), Card(S, 5)});
    plan.unseen = cardset::Of(NapoleonRule::GetCards()) & ~plan.myCards;
    plan.adjutantCard = Card(C, 1);
    plan.goal = 14;
    std::vector<opening::Plan> plans(2, plan);
    plans[0].discards = cardset::Of({Card(S, 1), JOKER, Card(H, 1)});
    plans[1].discards = cardset::Of({Card(C, 2), Card(C, 3), Card(D, 4)});
    SearchClock clock(10.0);
    EXPECT_EQ(opening::BestPlan(rules, plans, 3, 64, 1, clock, "test"), 1U);
    // With more plans than finalists, the weak plan is dropped after the first quarter.
    plans.push_back(plans[0]);
    EXPECT_EQ(opening::BestPlan(rules, plans, 3, 64, 1, clock, "test"), 1U);
}

// The adjutant card named is one of the strongest cards the Napoleon lacks, and in play (no
// Joker without the Joker).
TEST_F(OpeningSearchTest, AdjutantSearchNamesACandidate) {
    platform::Random::Seed(31);
    for (int i = 0; i < 40; ++i) {
        const bool useJoker = i % 2 == 0;
        NapoleonRule::SetUSE_JOKER(useJoker);
        const E_SUIT trump = static_cast<E_SUIT>(i % 4);
        NapoleonRule::SetTRUMP_SUIT(trump);
        const Cards deck = Trump::GetShuffledCards(useJoker);
        Table t;
        t.gi.m_NapoleonDeclare = S_Declare(true, trump, 13 + i % 4);
        Player& p = t.P(P1);
        p.m_DealtCards = Cards(deck.begin(), deck.begin() + 10);
        const int32_t named = AI_SelectAdjutantSearch(SmallBudget()).ThinkSelectCard(p, t.gi);

        const SearchRules rules = SearchRules::FromSettings(trump);
        const uint64_t mine = cardset::Of(p.m_DealtCards);
        const std::vector<int32_t> allowed =
            opening::AdjutantCandidates(rules, mine, AI_SelectAdjutantSearch::kCandidates);
        SCOPED_TRACE(i);
        EXPECT_TRUE(Trump::HasCard(named, allowed));
        EXPECT_TRUE(Trump::HasCard(named, NapoleonRule::GetCards()));
    }
}

}  // namespace
}  // namespace match_test
