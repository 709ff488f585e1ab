#pragma once

#include "screens/SceneControl.h"

class UI_TopMenu;

// The main menu: resets the series state, opens the panel the last screen asked for, follows
// the network reachability for the online button and leads to every other scene.
class MenuControl : public SceneControl {
public:
    UI_TopMenu* m_UI_TopMenu = nullptr;
    bool m_bEnableOnlineButton = false;

    void ClickOneGame();
    void ClickOnlineGame();
    void ClickTutorial();
    void ClickLog();
    void ClickExplain();
    void ClickRuleConfig();
    void ClickConfig();
    void ClickOther();
    void ClickBack();

    // Carrier data or a local network.
    static bool IsOnlineReachable();

protected:
    void Start() override;
    void Update() override;
    // The reachability is polled every frame; turbo may skip frames only while it holds still.
    bool IdleThisFrame() const override { return IsOnlineReachable() == m_bEnableOnlineButton; }

private:
    // A stale online flag (the program was killed in an online match) is cleared silently.
    static void ResetStaleOnline();
};
