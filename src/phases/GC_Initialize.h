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
    // Online: links the room's controller to this match and waits for it.
    virtual platform::Task OnlineInitialize();
    // Online: loads the room's rules and shows them.
    virtual platform::Task LoadOnlineRules();
};
