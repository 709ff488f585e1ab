#pragma once

#include <cstdint>
#include <vector>

#include "match/AI.h"

class GameInfo;
class Player;

// The cards the Napoleon discards after taking the rest cards.
class AI_SelectHand : public AI {
public:
    virtual std::vector<int32_t> ThinkDiscardCards(const Player& player,
                                                   const GameInfo& gameinfo) = 0;
};
