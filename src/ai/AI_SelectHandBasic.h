#pragma once

#include <cstdint>
#include <vector>

#include "match/AI_SelectHand.h"

// Builds the ten cards to keep, in this priority: the Almighty and both jacks, the picture cards
// (all of them, or only as many as the bid needs with ten or more trumps), the Joker, the trump
// Yoromeki queen or Joker-request card, the 2 of trumps, the other trumps strongest first, the
// Joker-request card, and then the best cards of suits drawn in proportion to their length.
// Everything else is discarded.
class AI_SelectHandBasic : public AI_SelectHand {
public:
    std::vector<int32_t> ThinkDiscardCards(const Player& player, const GameInfo& gameinfo) override;
};
