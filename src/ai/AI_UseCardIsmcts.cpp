#include "ai/AI_UseCardIsmcts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/AI_UseCardSearch.h"
#include "ai/InfoSetTree.h"
#include "ai/SearchClock.h"
#include "ai/SearchRandom.h"
#include "ai/SeatView.h"
#include "match/GameInfo.h"
#include "match/Player.h"

namespace {

int32_t RandomCard(uint64_t set, SearchRandom& random) {
    return cardset::Nth(set,
                        static_cast<int>(random.Below(static_cast<uint32_t>(cardset::Count(set)))));
}

// The card of a new edge: the rollout policy's when it is untried and asked for (so a node
// seldom reached plays as the rollout would), else a random untried one.
int32_t NewCard(const SearchState& state, uint64_t untried, const IsmctsOptions& options,
                SearchRandom& random) {
    if (options.policyFirst) {
        const int32_t card = RolloutCard(state, random);
        if ((untried & cardset::Bit(card)) != 0) {
            return card;
        }
    }
    return RandomCard(untried, random);
}

// Whether the node takes a new edge now: always at the root and while no legal card has one;
// with widening, a node below the root grows to 1 + widening * sqrt(visits) legal edges.
bool TakesNewEdge(const InfoSetTree& tree, int node, uint64_t legal, uint64_t untried,
                  const IsmctsOptions& options) {
    if (untried == 0) {
        return false;
    }
    if (node == InfoSetTree::kRoot || options.widening <= 0.0 || (legal & ~untried) == 0) {
        return true;
    }
    const int edges = cardset::Count(legal & ~untried);
    return edges < 1.0 + options.widening * std::sqrt(static_cast<double>(tree.Visits(node)));
}

// One iteration on one deal: down the tree while no new edge is due, one new edge, then the
// rollout; the result goes to every edge walked. With othersByPolicy the other seats play the
// rollout policy on their hands of the deal, in the tree too.
void Iterate(InfoSetTree& tree, SearchState state, uint64_t rootLegal, int me,
             const IsmctsOptions& options, SearchRandom& random, std::vector<int>& path) {
    path.clear();
    int node = InfoSetTree::kRoot;
    while (!state.IsOver()) {
        if (options.othersByPolicy && state.ToMove() != me) {
            const int32_t card = RolloutCard(state, random);
            const bool made = !tree.HasChild(node, card);
            node = tree.Expand(node, card);
            path.push_back(node);
            state.Play(card);
            if (made) {
                break;
            }
            continue;
        }
        const uint64_t legal = node == InfoSetTree::kRoot ? rootLegal : state.Legal();
        const uint64_t untried = tree.Offer(node, legal);
        if (TakesNewEdge(tree, node, legal, untried, options)) {
            const int32_t card = NewCard(state, untried, options, random);
            node = tree.Expand(node, card);
            path.push_back(node);
            state.Play(card);
            break;
        }
        const bool napoleonSide = state.InNapoleonSide(state.ToMove());
        node = tree.Select(node, legal, napoleonSide, options.exploration);
        path.push_back(node);
        state.Play(tree.Card(node));
    }
    Playout(state, random);
    const double napoleonValue = state.ValueFor(true);
    const double alliedValue = state.ValueFor(false);
    for (int n : path) {
        tree.Update(n, napoleonValue, alliedValue);
    }
}

}  // namespace

int32_t AI_UseCardIsmcts::ThinkUseCard(const Player& player, const GameInfo& gameinfo) {
    const std::vector<int32_t> legal = AI_UseCardSearch::LegalCards(player, gameinfo);
    if (legal.empty()) {
        return Trump::INVALID_ID;
    }
    if (legal.size() == 1) {
        return legal.front();
    }
    const SearchRules rules = SearchRules::FromSettings(NapoleonRule::TRUMP_SUIT());
    const std::optional<SeatView> view = SeatView::Read(player, gameinfo, rules);
    if (!view) {
        return legal.front();
    }
    SearchRandom random(view->Seed());
    const uint64_t rootLegal = cardset::Of(legal);
    // The determinised search's budget: as many deals, and one iteration per deal and legal
    // card. Each deal is used by turns (drawing one believable for the Napoleon's bid costs
    // more than an iteration).
    const int n = static_cast<int>(legal.size());
    const int deals = std::clamp(m_Budget.playouts / n, m_Budget.minDeals, m_Budget.maxDeals);
    const int iterations = deals * n;
    InfoSetTree tree;
    tree.Reset(iterations + 1);
    std::vector<int> path;
    SearchClock clock(m_Budget.timeCapSeconds);
    std::vector<SearchState> pool;
    pool.reserve(static_cast<size_t>(deals));
    for (int i = 0; i < iterations && !clock.Expired("カード"); ++i) {
        // With everyRootCard each deal is tried with every legal card in turn, as the
        // determinised search does; else the deals take turns.
        const int d = m_Options.everyRootCard ? i / n : i % deals;
        if (d == static_cast<int>(pool.size())) {
            pool.push_back(view->Sample(random));
        }
        const uint64_t rootCards =
            m_Options.everyRootCard ? cardset::Bit(legal[static_cast<size_t>(i % n)]) : rootLegal;
        Iterate(tree, pool[static_cast<size_t>(d)], rootCards, view->Me(), m_Options, random, path);
    }
    const int32_t card = m_Options.everyRootCard ? tree.BestMeanCard(view->MeInNapoleonSide())
                                                 : tree.MostVisitedCard();
    // Only a card of the rules' own list leaves the search.
    if (card < 0 || (rootLegal & cardset::Bit(card)) == 0) {
        return legal.front();
    }
    return card;
}
