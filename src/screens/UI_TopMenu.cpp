/*
 * Swaps the menu between its two panels and dresses the online button for its enabled or disabled
 * state. Nodes and components that are not found are skipped.
 */
#include "screens/UI_TopMenu.h"

#include "framework/sound/ClickPlaySE2D.h"
#include "framework/text/ConstColor.h"
#include "platform/ui/Image.h"

void UI_TopMenu::SetOnlineButton(bool bEnable) {
    platform::Node* button = node().Find("SafeArea/Panel/OnlineGame");
    if (button == nullptr) {
        return;
    }
    // Only tint and click sound change; nothing here stops the button from taking clicks.
    if (auto* image = button->GetComponent<platform::Image>()) {
        image->color = bEnable ? platform::Color{1, 1, 1, 1}
                               : ConstColor::Get(ConstColor::E_COLOR::DISABLE_ONLINE_MENU);
    }
    if (auto* se = button->GetComponent<ClickPlaySE2D>()) {
        se->m_eID = bEnable ? SoundIDs::E_SE2D::DECIDE : SoundIDs::E_SE2D::ERROR;
    }
}

void UI_TopMenu::SwitchMenu(bool bMain) {
    auto show = [this](const char* path, bool bShow) {
        if (platform::Node* panel = node().Find(path)) {
            panel->SetActive(bShow);
        }
    };
    show("SafeArea/Panel", bMain);
    show("SafeArea/PanelOther", !bMain);
    // The back button follows the other panel, as the main panel has nothing to go back to.
    show("SafeArea/Button", !bMain);
}
