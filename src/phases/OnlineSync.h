#pragma once

#include <optional>

#include "phases/OL_Player.h"
#include "phases/OL_SyncPhase.h"

class OL_GameController;

// How the phases' progress marks meet the online players and the room: an own mark becomes
// the online player's phase of the same name; an awaited mark is the controller's phase or
// the step of the synchroniser that owns it (the four ends by the own mark beside them).
class OnlineSync {
public:
    static std::optional<OL_Player::E_PHASE> ToPlayerPhase(OL_SyncPhase eOwn);
    // Moves the online player to eOwn when it is elsewhere: the declaration's and the tricks'
    // turns go back to their start each turn, every other step only forward.
    static void Report(OL_Player& mine, OL_SyncPhase eOwn);
    static bool IsReached(const OL_GameController& olgc, OL_SyncPhase eOwn, OL_SyncPhase eSync);
};
