#pragma once

#include <cstdint>
#include <vector>

#include "ai/SearchBudget.h"
#include "match/AI_UseCard.h"

// Card play by determinised search: the unseen cards are dealt many times in agreement with
// what the seat knows, every legal card is played out to the end of the match in each deal by
// the rollout policy, and the card with the best average for the seat's side is chosen.
class AI_UseCardSearch : public AI_UseCard {
public:
    explicit AI_UseCardSearch(SearchBudget budget = {}) : m_Budget(budget) {}
    int32_t ThinkUseCard(const Player& player, const GameInfo& gameinfo) override;

    // The legal cards of the seat to move, by the rules' own functions.
    static std::vector<int32_t> LegalCards(const Player& player, const GameInfo& gameinfo);

private:
    SearchBudget m_Budget;
};
