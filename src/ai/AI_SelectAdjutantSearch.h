#pragma once

#include "ai/SearchBudget.h"
#include "match/AI_SelectAdjutant.h"

// The adjutant card by simulation: each of the strongest cards the Napoleon lacks is tried on
// the same random deals, and the one whose side wins most often is named.
class AI_SelectAdjutantSearch : public AI_SelectAdjutant {
public:
    explicit AI_SelectAdjutantSearch(SearchBudget budget = {}) : m_Budget(budget) {}
    int32_t ThinkSelectCard(const Player& player, const GameInfo& gameinfo) override;

    static constexpr int kCandidates = 4;

private:
    SearchBudget m_Budget;
};
