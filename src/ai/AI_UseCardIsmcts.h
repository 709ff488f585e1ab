#pragma once

#include <cstdint>

#include "ai/SearchBudget.h"
#include "match/AI_UseCard.h"

// Card play by information-set Monte Carlo tree search: each iteration deals the unseen cards
// in agreement with what the seat knows, walks down one tree of the cards played from here on
// (shared by every deal, so the seat's later choices cannot lean on cards it cannot see),
// tries a card not yet tried there, plays the match out by the rollout policy and adds the
// result to every edge walked. The card of the root tried most often is played.
class AI_UseCardIsmcts : public AI_UseCard {
public:
    // The exploration constant of the upper confidence bound; results lie in [0, 1.2].
    static constexpr double kExploration = 0.7;

    explicit AI_UseCardIsmcts(SearchBudget budget = {}, double exploration = kExploration)
        : m_Budget(budget), m_Exploration(exploration) {}
    int32_t ThinkUseCard(const Player& player, const GameInfo& gameinfo) override;

private:
    SearchBudget m_Budget;
    double m_Exploration;
};
