#pragma once

#include <cstdint>

#include "match/AI.h"

class GameInfo;
class Player;

// The card the seat plays to the current trick.
class AI_UseCard : public AI {
public:
    virtual int32_t ThinkUseCard(const Player& player, const GameInfo& gameinfo) = 0;
};
