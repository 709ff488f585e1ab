/*
 * Runs the waiting room by polling the match controller, m_OLGC, for the players, the phase and
 * the rules. Start records the session as online and waiting, then has the controller create the
 * user's own OL_Player, through which the start request is later sent. Update redraws the rows and
 * buttons from the current state and starts a full room after a short wait. IsEnableStart is the
 * shared condition for the start button, for ClickStart and, inverted, for the return button.
 */
#include "screens/OnlineStartControl.h"

#include "match/VariableManager.h"
#include "online/NetworkManager.h"
#include "phases/OL_GameController.h"
#include "phases/OL_Player.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "rules/NapoleonRule.h"
#include "save/SaveDataManager.h"
#include "screens/UI_MatchPlayers.h"
#include "screens/UI_NetworkStatus.h"
#include "services/AnalyticsUtility.h"

using E_ONLINE_PHASE = Defines::Online::E_ONLINE_PHASE;

std::string OnlineStartControl::MakeRuleText(const RuleSetting& rules) {
    const auto allPass = static_cast<NapoleonRule::E_DECLARE_ALL_PASS>(rules.m_nUseDeclareAllPass);
    const auto same2 = static_cast<NapoleonRule::E_SAME_2>(rules.m_nUseSame2);
    std::string text = NapoleonRule::GetUIStringUseDeclareAllPass(allPass);
    text += "\n" + NapoleonRule::GetUIStringLeastDeclareCardNumber(rules.m_nLeastDeclareCardNumber);
    text += "\n" + NapoleonRule::GetUIStringYoromeki(rules.m_bYoromeki);
    text += "\n" + NapoleonRule::GetUIStringUseJoker(rules.m_bUseJoker);
    // The line on requiring the joker has a meaning only when the joker is in play, so the text
    // has six entries with it and five without.
    if (rules.m_bUseJoker) {
        text += "\n" + NapoleonRule::GetUIStringRequireJoker(rules.m_bRequireJoker);
    }
    text += "\n" + NapoleonRule::GetUIStringUseSame2(same2);
    return text;
}

void OnlineStartControl::Start() {
    SaveDataManager* saves = SaveDataManager::instance();
    if (SD_Online* record = saves != nullptr ? saves->ONLINE() : nullptr) {
        record->SetONLINE(true);
        // OnlineEndControl reads this phase after the room is left; if it is still WAITING_START,
        // it leads back to the lobby.
        record->SetONLINE_PHASE(E_ONLINE_PHASE::WAITING_START);
        record->Save(false);
    }
    VariableManager::instance().ClearChatString();
    if (UI_NetworkStatus::INSTANCE != nullptr) {
        UI_NetworkStatus::INSTANCE->Valid(true);
    }
    if (m_OLGC == nullptr || !m_OLGC->CreateMyOL_Player()) {
        platform::Log::Error("OL_GameControllerは無効");
    }
}

std::vector<std::string> OnlineStartControl::OnlinePlayerNames() const {
    std::vector<std::string> names;
    if (m_OLGC != nullptr) {
        for (const OL_Player* player : m_OLGC->GetPlayersListInOnlineStart()) {
            names.push_back(player->GetPlayerName());
        }
    }
    return names;
}

bool OnlineStartControl::IsEntryOpen() const {
    return m_OLGC != nullptr && m_OLGC->Phase() == OL_GameController::E_PHASE::CLIENT_PLAYER_ENTRY;
}

RuleSetting OnlineStartControl::RoomRules() const {
    // Without a controller the default rules are returned. UpdateRows does not show them, since
    // the player list is then empty too.
    return m_OLGC != nullptr ? m_OLGC->GetRuleSetting() : RuleSetting{};
}

void OnlineStartControl::SendStartRequest() {
    if (OL_Player* mine = m_OLGC != nullptr ? m_OLGC->GetMyOL_Player() : nullptr) {
        mine->Command("CmdGameStartRequest");
    } else {
        platform::Log::Error("OL_Playerは無効");
    }
}

bool OnlineStartControl::IsEnableStart() const {
    // Needs an open entry phase, at least two players and no return under way. One player alone,
    // or two before the entry opens, cannot start.
    return !m_bReturn && IsEntryOpen() &&
           static_cast<int32_t>(OnlinePlayerNames().size()) >= MIN_START_PLAYERS;
}

void OnlineStartControl::UpdateRows(const std::vector<std::string>& names) {
    const auto count = static_cast<int32_t>(names.size());
    for (int32_t i = 0; i < UI_MatchPlayers::PLAYER_ROW_NUMBER; ++i) {
        // Rows past the player count are switched off: with three players, rows 0 to 2 are filled
        // and the rest are disabled.
        m_UI_MatchPlayers->ValidPlayer(i, i < count);
        if (i < count) {
            m_UI_MatchPlayers->SetPlayer(i, names[i]);
        }
    }
    if (count > 0) {
        m_UI_MatchPlayers->SetRule(MakeRuleText(RoomRules()));
    }
}

void OnlineStartControl::Update() {
    const std::vector<std::string> names = OnlinePlayerNames();
    const auto count = static_cast<int32_t>(names.size());
    const bool bEnable = IsEnableStart();
    if (m_UI_MatchPlayers != nullptr) {
        UpdateRows(names);
        m_UI_MatchPlayers->SetStart(bEnable);
        // Start and return exclude each other. A lone player can go back; once a second one joins
        // in the entry phase, start replaces return. With an empty list neither is offered.
        m_UI_MatchPlayers->ValidReturnButton(!bEnable && count > 0);
    }
    if (count != MAX_PLAYERS) {
        return;
    }
    // Frame times add up only while exactly five players are listed. Past three seconds the
    // automatic start goes through ClickStart, so it obeys the same checks as a press.
    m_fIn5PlayerWait += platform::Time::deltaTime();
    if (m_fIn5PlayerWait > AUTO_START_5PLAYER) {
        m_fIn5PlayerWait = 0.0f;
        ClickStart();
    }
}

void OnlineStartControl::ClickStart() {
    if (m_bStart) {
        return;
    }
    if (IsEnableStart()) {
        // Set only when a request is sent, so a press made too early does not block a later one.
        // After that, further presses return at once.
        m_bStart = true;
        SendStartRequest();
    }
    AnalyticsUtility::CustomEvent(AnalyticsUtility::Event::ONLINE_START_START);
}

void OnlineStartControl::ClickReturn() {
    if (m_bReturn) {
        return;
    }
    // Set before disconnecting: it stops a second disconnect and also makes IsEnableStart false,
    // so no start request can follow.
    m_bReturn = true;
    if (NetworkManager* manager = NetworkManager::instance()) {
        // NUM is passed as the disconnect status, while the phase RETURN_WAITING_START is the one
        // NextScene maps to the lobby.
        manager->Disconnect(VariableManager::E_DISCONNECT_STATUS::NUM,
                            E_ONLINE_PHASE::RETURN_WAITING_START);
    }
    AnalyticsUtility::CustomEvent(AnalyticsUtility::Event::ONLINE_START_RETURN);
}
