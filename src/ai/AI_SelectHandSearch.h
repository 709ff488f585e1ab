#pragma once

#include <cstddef>

#include "ai/SearchBudget.h"
#include "match/AI_SelectHand.h"

// The discards by simulation: the sets made by quick rules and every set among the cards
// cheapest to keep are tried on the same random deals of the other hands; the best few of a
// first quarter of the deals play them all, and the one whose side wins most often is put
// down. The named adjutant card is never put down.
class AI_SelectHandSearch : public AI_SelectHand {
public:
    explicit AI_SelectHandSearch(SearchBudget budget = {}) : m_Budget(budget) {}
    std::vector<int32_t> ThinkDiscardCards(const Player& player, const GameInfo& gameinfo) override;

    // Cards cheapest to keep whose every set is tried, and the sets that play every deal.
    static constexpr int kPool = 7;
    static constexpr size_t kFinalists = 6;

private:
    SearchBudget m_Budget;
};
