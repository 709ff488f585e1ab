#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/AI_DeclareBasic.h"
#include "ai/AI_DeclareSearch.h"
#include "ai/AI_SelectAdjutantSearch.h"
#include "ai/AI_SelectHandSearch.h"
#include "ai/AI_UseCardIsmcts.h"
#include "ai/AI_UseCardSearch.h"
#include "ai/ComputerMatch.h"
#include "ai/RuleCases.h"
#include "ai/SearchRandom.h"
#include "ai/SeatView.h"
#include "match/MatchFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;

// A budget small enough for many whole matches in a test.
SearchBudget SmallBudget() {
    SearchBudget budget;
    budget.playouts = 40;
    budget.minDeals = 4;
    budget.maxDeals = 16;
    budget.openingDeals = 6;
    return budget;
}

void AttachSmallSearch(Player& p) {
    p.m_AI_Declare = std::make_unique<AI_DeclareSearch>(SmallBudget());
    p.m_AI_SelectAdjutant = std::make_unique<AI_SelectAdjutantSearch>(SmallBudget());
    p.m_AI_SelectHand = std::make_unique<AI_SelectHandSearch>(SmallBudget());
    p.m_AI_UseCard = std::make_unique<AI_UseCardSearch>(SmallBudget());
}

// The same with the tree search playing the cards (as many iterations as the small budget's
// playouts).
void AttachSmallTreeSearch(Player& p) {
    AttachSmallSearch(p);
    p.m_AI_UseCard = std::make_unique<AI_UseCardIsmcts>(SmallBudget());
}

// The tree search in its plainest form: every seat chooses by the bound in the tree, the root
// too, and new edges take random cards.
IsmctsOptions PlainTree() {
    IsmctsOptions plain;
    plain.othersByPolicy = false;
    plain.policyFirst = false;
    plain.everyRootCard = false;
    plain.widening = 1.0;
    return plain;
}

void AttachSmallPlainTreeSearch(Player& p) {
    AttachSmallSearch(p);
    p.m_AI_UseCard = std::make_unique<AI_UseCardIsmcts>(SmallBudget(), PlainTree());
}

struct CardPlayerCase {
    const char* name;
    void (*attach)(Player&);
};
const CardPlayerCase kCardPlayers[] = {{"pimc", AttachSmallSearch},
                                       {"ismcts", AttachSmallTreeSearch},
                                       {"ismcts_plain", AttachSmallPlainTreeSearch}};

class SearchTest : public MatchTest {};

// The search judges tricks on its own copy of the rules: it must agree with the rules on every
// trick, complete or not, under every order of the ways to win.
TEST_F(SearchTest, TrickWinnerAgreesWithTheRules) {
    SearchRandom random(7);
    for (const RuleCase& r : kRuleCases) {
        ApplyRules(r);
        for (Trump::E_SUIT trump : Trump::GetAllSuit()) {
            NapoleonRule::SetTRUMP_SUIT(trump);
            const SearchRules rules = SearchRules::FromSettings(trump);
            for (int k = 0; k < 4000; ++k) {
                std::vector<int32_t> deck = NapoleonRule::GetCards();
                const int count = 1 + static_cast<int>(random.Below(5));
                std::vector<int32_t> cards;
                std::array<int8_t, 5> packed{};
                for (int i = 0; i < count; ++i) {
                    const size_t j = random.Below(static_cast<uint32_t>(deck.size()));
                    cards.push_back(deck[j]);
                    packed[static_cast<size_t>(i)] = static_cast<int8_t>(deck[j]);
                    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(j));
                }
                const int trick = 1 + static_cast<int>(random.Below(10));
                E_HOW_TO_WIN how = E_HOW_TO_WIN::NUM;
                ASSERT_EQ(rules.TrickWinner(trick, packed.data(), count),
                          NapoleonRule::JudgeTrickWinner(trick, cards, how))
                    << r.name << " trick " << trick;
            }
        }
    }
}

// Whole matches of searching seats under every rule set: the match driver checks every bid,
// adjutant card, discard and card against the rules, and no strategy may fall back.
TEST_F(SearchTest, SearchDecisionsAreLegalUnderEveryRuleSet) {
    for (const RuleCase& r : kRuleCases) {
        SCOPED_TRACE(r.name);
        ApplyRules(r);
        for (const CardPlayerCase& cards : kCardPlayers) {
            SCOPED_TRACE(cards.name);
            platform::Random::Seed(4242);
            for (int deal = 0; deal < 30; ++deal) {
                NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
                platform::LogCapture capture;
                // Searching and basic seats mixed, so the search meets both.
                int seat = 0;
                ComputerMatch match([&](Player& p) {
                    if (seat++ % 2 == deal % 2) {
                        cards.attach(p);
                    } else {
                        AttachBasicStrategies(p);
                        p.m_bBasicComputer = true;  // the search plays these by the basic rules
                    }
                });
                match.Play();
                EXPECT_EQ(match.failures, std::vector<std::string>{}) << "deal " << deal;
                EXPECT_EQ(capture.Errors(), std::vector<std::string>{}) << "deal " << deal;
            }
        }
    }
}

// Deals a whole match and stops card by card; at every stop the deals the seat to move
// imagines must fit what it knows.
TEST_F(SearchTest, DeterminisedDealsRespectWhatTheSeatKnows) {
    for (const RuleCase& r : kRuleCases) {
        SCOPED_TRACE(r.name);
        ApplyRules(r);
        platform::Random::Seed(99);
        SearchRandom random(5);
        for (int deal = 0; deal < 8; ++deal) {
            NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
            platform::LogCapture capture;
            ComputerMatch match;
            match.Deal();
            if (!match.Declare()) {
                continue;
            }
            match.NameAdjutantCard();
            match.Exchange();
            GameInfo& gi = match.table.gi;
            const SearchRules rules = SearchRules::FromSettings(NapoleonRule::TRUMP_SUIT());
            for (int card = 0; card < 50; ++card) {
                const S_TrickInfo& trick = gi.m_sCurrentTrickInfo;
                const E_PLAYER op = Player::GetNNextPlayer(trick.m_eCurrentTrickLeader,
                                                           trick.GetCurrentCardNumber());
                Player& me = match.table.P(op);
                const std::optional<SeatView> view = SeatView::Read(me, gi, rules);
                ASSERT_TRUE(view.has_value());
                for (int k = 0; k < 10; ++k) {
                    const SearchState world = view->Sample(random);
                    EXPECT_EQ(world.hands[static_cast<size_t>(op)],
                              cardset::Of(me.GetCurrentHand()));
                    uint64_t seen = 0;
                    for (E_PLAYER other : Player::GetAllPlayer()) {
                        const uint64_t hand = world.hands[static_cast<size_t>(other)];
                        EXPECT_EQ(hand & seen, 0u);
                        seen |= hand;
                        EXPECT_EQ(cardset::Count(hand), match.table.P(other).GetCurrentHandNum());
                        if (other != op) {
                            EXPECT_EQ(hand & ~cardset::Of(me.GetMaybeHasCards(other)), 0u)
                                << NameOf(other) << " at card " << card;
                        }
                    }
                }
                const int32_t id = me.AI_UseCard();
                ASSERT_TRUE(me.UseCard(id));
                if (id == gi.m_nAdjutantCardID) {
                    gi.m_bPublicAdjutant = true;
                }
                if (gi.m_sCurrentTrickInfo.IsFinish()) {
                    E_HOW_TO_WIN how = E_HOW_TO_WIN::NUM;
                    const int index =
                        NapoleonRule::JudgeTrickWinner(gi.m_nTrick, trick.Cards(), how);
                    match.table.EndTrick(trick.GetPlayer(index));
                }
            }
            EXPECT_EQ(capture.Errors(), std::vector<std::string>{});
        }
    }
}

// A seat that is not the Napoleon imagines the Napoleon with a hand that could have bid its
// number: on average stronger, by the basic bidder's own measure, than a blind deal gives him.
TEST_F(SearchTest, ImaginedNapoleonHoldsAHandWorthItsBid) {
    platform::Random::Seed(31);
    SearchRandom random(8);
    int compared = 0;
    for (int deal = 0; deal < 12; ++deal) {
        NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
        ComputerMatch match;
        match.Deal();
        if (!match.Declare()) {
            continue;
        }
        match.NameAdjutantCard();
        match.Exchange();
        const GameInfo& gi = match.table.gi;
        const E_SUIT trump = NapoleonRule::TRUMP_SUIT();
        const int napoleon = static_cast<int>(gi.m_eNapoleonPlayer);
        const Player& me = match.table.P(Player::GetNextPlayer(gi.m_eNapoleonPlayer));
        const SearchRules rules = SearchRules::FromSettings(trump);
        const std::optional<SeatView> view = SeatView::Read(me, gi, rules);
        ASSERT_TRUE(view.has_value());
        const auto worth = [&](const SearchState& world) {
            return AI_DeclareBasic::EvaluateHand(
                trump, cardset::List(world.hands[static_cast<size_t>(napoleon)]));
        };
        double believed = 0.0;
        double blind = 0.0;
        for (int k = 0; k < 200; ++k) {
            believed += worth(view->Sample(random));
            blind += worth(view->SampleUniform(random));
        }
        EXPECT_GT(believed, blind) << "deal " << deal;
        ++compared;
    }
    EXPECT_GT(compared, 3);
}

// The seat plays last to the ninth trick, whose four picture cards decide the contract (the
// tenth holds none); it holds the front jack, the one card that takes the trick.
class DecidingTrickTest : public MatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DecidingTrickTest, SeatTakesTheTrickThatDecides) {
    const bool meNapoleon = GetParam();
    NapoleonRule::SetTRUMP_SUIT(H);
    Table t;
    const Cards reserved = {Card(H, 11), Card(S, 2), Card(D, 1), Card(D, 13), Card(D, 12),
                            Card(D, 10), Card(D, 3), Card(D, 4), Card(D, 5),  Card(D, 6),
                            Card(C, 3),  Card(C, 4), Card(C, 5)};
    Cards history = {Card(D, 2), Card(D, 7), Card(D, 8), Card(D, 9), Card(D, 11)};
    for (E_SUIT suit : {S, H, C}) {
        for (int n = 1; n <= 13; ++n) {
            if (!Trump::HasCard(Card(suit, n), reserved)) {
                history.push_back(Card(suit, n));
            }
        }
    }
    history.push_back(JOKER);
    ASSERT_EQ(history.size(), 40u);
    // Trick 1 is led by the seat that will later be the Napoleon or its neighbour; who leads
    // each later trick follows from the winners.
    E_PLAYER leader = DEALER;
    for (int trick = 0; trick < 8; ++trick) {
        t.PlayCards(leader, Cards(history.begin() + 5 * trick, history.begin() + 5 * trick + 5));
        E_HOW_TO_WIN how = E_HOW_TO_WIN::NUM;
        leader = t.gi.m_sCurrentTrickInfo.GetPlayer(
            NapoleonRule::JudgeTrickWinner(t.gi.m_nTrick, t.gi.m_sCurrentTrickInfo.Cards(), how));
        t.EndTrick(leader);
    }
    const E_PLAYER me = Player::GetNNextPlayer(leader, 4);
    const E_PLAYER napoleon = meNapoleon ? me : leader;
    t.PlayCards(leader, {Card(D, 1), Card(D, 13), Card(D, 12), Card(D, 10)});
    // Each seat was dealt what it played and what it still holds.
    const Cards tenth = {Card(D, 3), Card(D, 4), Card(D, 5), Card(D, 6)};
    for (int k = 0; k < 4; ++k) {
        Player& p = t.P(Player::GetNNextPlayer(leader, k));
        p.m_DealtCards = p.GetOwnUsedCards();
        p.m_DealtCards.push_back(tenth[static_cast<size_t>(k)]);
    }
    Player& mine = t.P(me);
    mine.m_DealtCards = mine.GetOwnUsedCards();
    mine.m_DealtCards.push_back(Card(H, 11));
    mine.m_DealtCards.push_back(Card(S, 2));
    Player& nap = t.P(napoleon);
    nap.m_DealtAdditionalCards = Cards{Card(C, 3), Card(C, 4), Card(C, 5)};
    nap.m_DiscardCards = Cards{Card(C, 3), Card(C, 4), Card(C, 5)};

    // The Napoleon plays alone: his adjutant card is one he has already played.
    t.gi.m_eNapoleonPlayer = napoleon;
    t.gi.m_nAdjutantCardID = nap.GetOwnUsedCards().front();
    t.gi.m_eAdjutantPlayer = napoleon;
    t.gi.m_bPublicAdjutant = true;
    for (Player& p : t.players) {
        p.m_eRole = E_ROLE::ALLIED_FORCES;
    }
    nap.m_eRole = E_ROLE::NAPOLEON_AND_ADJUTANT;
    // The side of the seat reaches its goal exactly with the four picture cards of trick 9.
    const int napoleonPoints = nap.GetPoint();
    int alliedPoints = 0;
    for (const Player& p : t.players) {
        alliedPoints += &p == &nap ? 0 : p.GetPoint();
    }
    const int goal = meNapoleon ? napoleonPoints + 4 : 21 - (alliedPoints + 4);
    t.gi.m_NapoleonDeclare = S_Declare(true, H, goal);

    const SearchRules rules = SearchRules::FromSettings(H);
    ASSERT_TRUE(SeatView::Read(mine, t.gi, rules).has_value());
    AI_UseCardSearch search;
    EXPECT_EQ(search.ThinkUseCard(mine, t.gi), Card(H, 11));
    AI_UseCardIsmcts treeSearch;
    EXPECT_EQ(treeSearch.ThinkUseCard(mine, t.gi), Card(H, 11));
    AI_UseCardIsmcts plainTreeSearch(SearchBudget{}, PlainTree());
    EXPECT_EQ(plainTreeSearch.ThinkUseCard(mine, t.gi), Card(H, 11));
}

INSTANTIATE_TEST_SUITE_P(Sides, DecidingTrickTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "napoleon" : "allied");
                         });

// Two runs from the same seed make the same decisions, and asking twice gives the same answer.
TEST_F(SearchTest, SameSeedSameDecisions) {
    for (const CardPlayerCase& player : kCardPlayers) {
        SCOPED_TRACE(player.name);
        std::vector<std::vector<int32_t>> runs;
        for (int run = 0; run < 2; ++run) {
            platform::Random::Seed(777);
            std::vector<int32_t> decisions;
            for (int deal = 0; deal < 4; ++deal) {
                NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
                ComputerMatch match(player.attach);
                if (match.Play()) {
                    const Cards cards = match.table.gi.GetUsedCardsInAllTrick();
                    decisions.insert(decisions.end(), cards.begin(), cards.end());
                    decisions.push_back(match.table.gi.m_nAdjutantCardID);
                    decisions.push_back(match.table.gi.m_NapoleonDeclare.NUMBER());
                }
                decisions.push_back(-1);
            }
            runs.push_back(decisions);
        }
        EXPECT_EQ(runs[0], runs[1]);
        EXPECT_GT(runs[0].size(), 8u);
    }
}

}  // namespace
}  // namespace match_test
