#include "ai/AI_UseCardIsmcts.h"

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

// One iteration on one deal: down the tree while every legal card there has been tried, one
// new edge, then the rollout; the result goes to every edge walked.
void Iterate(InfoSetTree& tree, SearchState state, uint64_t rootLegal, double exploration,
             SearchRandom& random, std::vector<int>& path) {
    path.clear();
    int node = InfoSetTree::kRoot;
    while (!state.IsOver()) {
        const uint64_t legal = node == InfoSetTree::kRoot ? rootLegal : state.Legal();
        const uint64_t untried = tree.Offer(node, legal);
        if (untried != 0) {
            const int32_t card = RandomCard(untried, random);
            node = tree.Expand(node, card);
            path.push_back(node);
            state.Play(card);
            break;
        }
        const bool napoleonSide = state.InNapoleonSide(state.ToMove());
        node = tree.Select(node, legal, napoleonSide, exploration);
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
    const int iterations = m_Budget.playouts > 0 ? m_Budget.playouts : 1;
    InfoSetTree tree;
    tree.Reset(iterations + 1);
    std::vector<int> path;
    SearchClock clock(m_Budget.timeCapSeconds);
    for (int i = 0; i < iterations && !clock.Expired("カード"); ++i) {
        Iterate(tree, view->Sample(random), rootLegal, m_Exploration, random, path);
    }
    const int32_t card = tree.MostVisitedCard();
    // Only a card of the rules' own list leaves the search.
    if (card < 0 || (rootLegal & cardset::Bit(card)) == 0) {
        return legal.front();
    }
    return card;
}
