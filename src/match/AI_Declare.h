#pragma once

#include "rules/S_Declare.h"

#include "match/AI.h"

class GameInfo;
class Player;

// What to declare (a bid or a pass) on the seat's turn.
class AI_Declare : public AI {
public:
    virtual S_Declare ThinkDeclare(const Player& player, const GameInfo& gameinfo) = 0;
};
