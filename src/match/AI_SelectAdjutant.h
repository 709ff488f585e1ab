#pragma once

#include <cstdint>

#include "match/AI.h"

class GameInfo;
class Player;

// The card the Napoleon names as the adjutant card.
class AI_SelectAdjutant : public AI {
public:
    virtual int32_t ThinkSelectCard(const Player& player, const GameInfo& gameinfo) = 0;
};
