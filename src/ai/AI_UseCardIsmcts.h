#pragma once

#include <cstdint>

#include "ai/SearchBudget.h"
#include "match/AI_UseCard.h"

// How the tree search of the card play chooses. The defaults are the setting measured best
// (docs/ai.md); the others are kept for the duplicate benchmark's comparisons.
struct IsmctsOptions {
    // The exploration constant of the upper confidence bound; results lie in [0, 1.2].
    double exploration = 0.7;
    // The other seats play the rollout policy inside the tree as well (their choice then
    // depends on their hand in the deal) instead of choosing by the bound.
    bool othersByPolicy = true;
    // A new edge takes the rollout policy's card first (else a random untried card).
    bool policyFirst = true;
    // Below the root a node has at most 1 + widening * sqrt(its visits) edges (0: every legal
    // card gets an edge before any is chosen by the bound).
    double widening = 0.0;
    // Every deal is tried with every legal card at the root (the cards are then compared on
    // the same deals and the best mean is played) instead of choosing the root's edges by the
    // bound and playing the one tried most often.
    bool everyRootCard = true;
};

// Card play by information-set Monte Carlo tree search. The unseen cards are dealt as for the
// determinised search, and each deal is tried with every legal card; after that card the
// match goes down one tree of the cards played from here on, shared by every deal: where the
// seat itself is to play, it chooses by the upper confidence bound over the results of all
// deals that reached that point (so its later choices cannot lean on cards it cannot see),
// trying each legal card once first; the other seats play the rollout policy on their hands of
// the deal. One new edge per iteration, then the rollout; the result goes to every edge
// walked, and the legal card of the best mean is played.
class AI_UseCardIsmcts : public AI_UseCard {
public:
    explicit AI_UseCardIsmcts(SearchBudget budget = {}, IsmctsOptions options = {})
        : m_Budget(budget), m_Options(options) {}
    int32_t ThinkUseCard(const Player& player, const GameInfo& gameinfo) override;

private:
    SearchBudget m_Budget;
    IsmctsOptions m_Options;
};
