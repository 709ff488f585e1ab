#pragma once

#include "phases/GameController.h"

// The match start: counts the match, wakes and hides the table widgets, and loads the rules
// and the game speed for the first match since the user left the main menu.
class GC_Initialize : public GameController {
public:
    // The rules and the game speed from the user record (offline) or the defaults with the
    // user's game speed (tutorial).
    static void LoadOfflineRules();
    static void LoadTutorialRules();

protected:
    platform::Task PhaseTask() override;
    // Online: prepares the online controller and waits for it (the online layer fills this).
    virtual platform::Task OnlineInitialize();
    // Online: loads the room's rules and shows them (the online layer fills this).
    virtual platform::Task LoadOnlineRules();
};
