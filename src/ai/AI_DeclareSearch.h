#pragma once

#include <array>

#include "ai/SearchBudget.h"
#include "match/AI_Declare.h"

// Bidding by simulation: for every trump suit the seat plays many random deals as the
// Napoleon, which gives how often the side would take each number of picture cards; it bids
// the cheapest declaration above the current one that it expects to make.
class AI_DeclareSearch : public AI_Declare {
public:
    explicit AI_DeclareSearch(SearchBudget budget = {}) : m_Budget(budget) {}
    S_Declare ThinkDeclare(const Player& player, const GameInfo& gameinfo) override;

    // The chance to make a contract of at least n picture cards needed to bid it; lower while
    // nobody has bid, since five passes waste the deal.
    static constexpr double kMakeChance = 0.35;
    static constexpr double kOpeningMakeChance = 0.25;

private:
    SearchBudget m_Budget;
};
