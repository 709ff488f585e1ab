/*
 * Resets the shared match settings when the menu opens, then turns button presses into scene loads
 * with an analytics event. Update keeps m_bEnableOnlineButton in step with the network, and
 * ClickOnlineGame relies on that cached flag instead of asking the device again. The single game
 * and the tutorial first clear an online flag left in the save data.
 */
#include "screens/MenuControl.h"

#include "framework/ui/Utility.h"
#include "match/VariableManager.h"
#include "platform/core/Log.h"
#include "platform/services/DeviceServices.h"
#include "save/SaveDataManager.h"
#include "screens/UI_TopMenu.h"
#include "services/AnalyticsUtility.h"

using Event = AnalyticsUtility::Event;

bool MenuControl::IsOnlineReachable() {
    return platform::Services::Device().Reachability() !=
           platform::NetworkReachability::NotReachable;
}

void MenuControl::Start() {
    VariableManager& vm = VariableManager::instance();
    vm.ClearTutorialMode();
    vm.gameSpeed = VariableManager::E_GAME_SPEED::NUM;
    vm.m_nCountPerGame = 0;
    if (m_UI_TopMenu != nullptr) {
        // m_bMainMenu is a one-time request: it is read here and set back to true below, so the
        // next visit opens the main panel unless someone clears it again.
        m_UI_TopMenu->SwitchMenu(vm.m_bMainMenu);
    }
    vm.m_bMainMenu = true;
}

void MenuControl::Update() {
    const bool bEnable = IsOnlineReachable();
    // The button is touched on a change only. The flag starts as false, so the first call comes
    // once the network is reachable.
    if (bEnable == m_bEnableOnlineButton) {
        return;
    }
    m_bEnableOnlineButton = bEnable;
    if (m_UI_TopMenu != nullptr) {
        m_UI_TopMenu->SetOnlineButton(bEnable);
    }
}

void MenuControl::ResetStaleOnline() {
    SaveDataManager* save = SaveDataManager::instance();
    SD_Online* online = save != nullptr ? save->ONLINE() : nullptr;
    if (online != nullptr && online->ONLINE()) {
        platform::Log::Info("オンラインモードではない");
        // The field is written directly, so the changed mark is set by hand before saving.
        online->m_bOnline = false;
        online->m_bChanged = true;
        online->Save(false);
    }
}

void MenuControl::ClickOneGame() {
    VariableManager& vm = VariableManager::instance();
    // ResultControl::ConvertName reads this flag; false makes it use the default names for the
    // other seats.
    vm.bOnlineResult = false;
    vm.ClearTutorialMode();
    ResetStaleOnline();
    Utility::LoadScene("Main");
    AnalyticsUtility::CustomEvent(Event::MENU_ONE_GAME);
}

void MenuControl::ClickOnlineGame() {
    VariableManager::instance().ClearTutorialMode();
    if (!m_bEnableOnlineButton) {
        return;
    }
    Utility::LoadScene("Matching");
    AnalyticsUtility::CustomEvent(Event::MENU_ONLINE_GAME);
}

void MenuControl::ClickTutorial() {
    ResetStaleOnline();
    Utility::LoadScene("Tutorial");
    AnalyticsUtility::CustomEvent(Event::MENU_TUTORIAL);
}

void MenuControl::ClickLog() {
    Utility::LoadScene("Log");
    AnalyticsUtility::CustomEvent(Event::MENU_LOG);
}

void MenuControl::ClickExplain() {
    Utility::LoadScene("Explain");
    AnalyticsUtility::CustomEvent(Event::MENU_EXPLAIN);
}

void MenuControl::ClickRuleConfig() {
    Utility::LoadScene("RuleConfig");
    AnalyticsUtility::CustomEvent(Event::MENU_RULE_CONFIG);
}

void MenuControl::ClickConfig() {
    Utility::LoadScene("Config");
    AnalyticsUtility::CustomEvent(Event::MENU_CONFIG);
}

void MenuControl::ClickOther() {
    if (m_UI_TopMenu != nullptr) {
        m_UI_TopMenu->SwitchMenu(false);
    }
}

void MenuControl::ClickBack() {
    if (m_UI_TopMenu != nullptr) {
        m_UI_TopMenu->SwitchMenu(true);
    }
}
