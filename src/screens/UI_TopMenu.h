#pragma once

#include "platform/engine/Component.h"

// The main menu's two panels: "SafeArea/Panel" (with the online button
// "SafeArea/Panel/OnlineGame"), "SafeArea/PanelOther" and the other panel's back button
// "SafeArea/Button".
class UI_TopMenu : public platform::Component {
public:
    // Enabled: white, decide sound; disabled: the disabled-menu colour, error sound.
    void SetOnlineButton(bool bEnable);
    void SwitchMenu(bool bMain);
};
