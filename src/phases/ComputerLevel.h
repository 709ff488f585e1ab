#pragma once

#include "ai/StrategyLevel.h"

// Where the level of the computer seats comes from. The program follows the user's setting; a
// table run without it (the simulator, the tests) plays a fixed level, BASIC unless told, so
// that seeded runs stay the regression data they are whatever the user chose. The tutorial
// always plays BASIC.
class ComputerLevel {
public:
    static void FollowSetting();
    static void Fix(E_AI_LEVEL eLevel);
    static bool IsFollowingSetting();

    // The level of the seats the computer plays in the match about to start (offline, or the
    // seats an online master client plays for the room).
    static E_AI_LEVEL OfComputerSeats();
};
