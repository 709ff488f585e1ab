/*
 * Picks the scene that follows the end of an online session and closes the session's record. Start
 * reads the stored phase, lets a lost connection take precedence over it, and otherwise asks
 * NextScene. Afterwards it resets the record and turns the network status display off.
 */
#include "screens/OnlineEndControl.h"

#include "framework/ui/Utility.h"
#include "match/VariableManager.h"
#include "platform/core/Log.h"
#include "save/SaveDataManager.h"
#include "screens/UI_NetworkStatus.h"
#include "services/AnalyticsUtility.h"

using E_ONLINE_PHASE = Defines::Online::E_ONLINE_PHASE;

std::string OnlineEndControl::NextScene(E_ONLINE_PHASE phase) {
    switch (phase) {
        case E_ONLINE_PHASE::NUM:
            return "Menu";
        case E_ONLINE_PHASE::WAITING_START:
            platform::Log::Info("参加者一覧でポーズ抜け");
            return "Matching";
        case E_ONLINE_PHASE::GAME_END:
            // Besides naming the scene, this case marks the result as online, so ResultControl
            // looks up the recorded player names.
            VariableManager::instance().bOnlineResult = true;
            return "Result";
        case E_ONLINE_PHASE::DENY_JOIN:
            platform::Log::Info("サーバーから接続拒否された");
            return "Matching";
        case E_ONLINE_PHASE::MATCH_CREATING:
        case E_ONLINE_PHASE::MATCH_JOINING:
        case E_ONLINE_PHASE::RETURN_WAITING_START:
            return "Matching";
        // A match phase is not expected here: a lost connection is handled in Start before
        // NextScene is asked. The error is logged and the user lands in the lobby.
        case E_ONLINE_PHASE::GAME_INITIALIZE:
        case E_ONLINE_PHASE::GAME_DECLARATION:
        case E_ONLINE_PHASE::GAME_SELECT_ADJUTANT_CARD:
        case E_ONLINE_PHASE::GAME_SELECT_NAPOLEON_HAND:
        case E_ONLINE_PHASE::GAME_TRICK:
            platform::Log::Error("ここにきてはいけない");
            return "Matching";
    }
    // A stored value outside the enumeration (a damaged record): start over from the menu.
    platform::Log::Error(NameOf(phase) + "は範囲外");
    return "Menu";
}

void OnlineEndControl::Start() {
    SaveDataManager* saves = SaveDataManager::instance();
    SD_Online* record = saves != nullptr ? saves->ONLINE() : nullptr;
    // Without a record the phase counts as NUM, which leads to the menu.
    const E_ONLINE_PHASE phase = record != nullptr ? record->ONLINE_PHASE() : E_ONLINE_PHASE::NUM;
    const bool bOnline = record != nullptr && record->ONLINE();
    platform::Log::Info(std::string(bOnline ? "True" : "False") + ":" + NameOf(phase) +
                        "から遷移した");
    VariableManager& vm = VariableManager::instance();
    // The disconnect check comes first, so a match cut off in GAME_TRICK shows the result instead
    // of reaching the error case.
    if (vm.IsDisconnect()) {
        vm.bOnlineResult = true;
        Utility::LoadScene("Result");
        AnalyticsUtility::SendOnlineEndIsDisconnect(NameOf(vm.m_eDisconnectStatus));
    } else {
        Utility::LoadScene(NextScene(phase));
        AnalyticsUtility::SendOnlineEndEndNetwork(NameOf(phase));
    }
    if (record != nullptr) {
        // Reset after the phase has been copied and used; otherwise NextScene would see NUM and
        // choose the menu.
        record->SetONLINE(false);
        record->SetONLINE_PHASE(E_ONLINE_PHASE::NUM);
        record->Save(false);
    }
    if (UI_NetworkStatus::INSTANCE != nullptr) {
        UI_NetworkStatus::INSTANCE->Valid(false);
    }
}
