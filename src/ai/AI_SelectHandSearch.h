#pragma once

#include "ai/SearchBudget.h"
#include "match/AI_SelectHand.h"

// The discards by simulation: a few discard sets made by quick rules are tried on the same
// random deals of the other hands, and the one whose side wins most often is put down.
class AI_SelectHandSearch : public AI_SelectHand {
public:
    explicit AI_SelectHandSearch(SearchBudget budget = {}) : m_Budget(budget) {}
    std::vector<int32_t> ThinkDiscardCards(const Player& player, const GameInfo& gameinfo) override;

private:
    SearchBudget m_Budget;
};
