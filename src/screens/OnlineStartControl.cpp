#include "screens/OnlineStartControl.h"

#include "match/VariableManager.h"
#include "online/NetworkManager.h"
#include "online/SyncValueCodecs.h"
#include "phases/OL_GC_Declaration.h"
#include "phases/OL_GC_SelectAdjutantCard.h"
#include "phases/OL_GC_SelectNapoleonHand.h"
#include "phases/OL_GC_Trick.h"
#include "phases/OL_GameController.h"
#include "phases/OL_Player.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/room/RoomPropertiesExtensions.h"
#include "rules/NapoleonRule.h"
#include "save/SaveDataManager.h"
#include "screens/UI_MatchPlayers.h"
#include "screens/UI_NetworkStatus.h"
#include "services/AnalyticsUtility.h"

using E_ONLINE_PHASE = Defines::Online::E_ONLINE_PHASE;
using platform::room::RoomPropertiesExtensions;

std::string OnlineStartControl::MakeRuleText(const RuleSetting& rules) {
    const auto allPass = static_cast<NapoleonRule::E_DECLARE_ALL_PASS>(rules.m_nUseDeclareAllPass);
    const auto same2 = static_cast<NapoleonRule::E_SAME_2>(rules.m_nUseSame2);
    std::string text = NapoleonRule::GetUIStringUseDeclareAllPass(allPass);
    text += "\n" + NapoleonRule::GetUIStringLeastDeclareCardNumber(rules.m_nLeastDeclareCardNumber);
    text += "\n" + NapoleonRule::GetUIStringYoromeki(rules.m_bYoromeki);
    text += "\n" + NapoleonRule::GetUIStringUseJoker(rules.m_bUseJoker);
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
        record->SetONLINE_PHASE(E_ONLINE_PHASE::WAITING_START);
        record->Save(false);
    }
    VariableManager::instance().ClearChatString();
    if (UI_NetworkStatus::INSTANCE != nullptr) {
        UI_NetworkStatus::INSTANCE->Valid(true);
    }
    NetworkManager* manager = NetworkManager::instance();
    if (manager == nullptr) {
        platform::Log::Error("NetworkManagerは無効");
        return;
    }
    BuildMatchController(manager->Client());
}

void OnlineStartControl::BuildMatchController(platform::room::RoomClient& client) {
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) {
        return;
    }
    // Outside the scene's canvas: the controller and its synchronisers outlive the waiting room
    // (they keep themselves across the load of the table).
    platform::Node& root = engine->sceneRoot();
    auto& olgc = root.AddChild("OL_GameController").AddComponent<OL_GameController>();
    olgc.SetRoomClient(client);
    auto& declaration = root.AddChild("OL_GC_Declaration").AddComponent<OL_GC_Declaration>();
    auto& adjutant =
        root.AddChild("OL_GC_SelectAdjutantCard").AddComponent<OL_GC_SelectAdjutantCard>();
    auto& exchange =
        root.AddChild("OL_GC_SelectNapoleonHand").AddComponent<OL_GC_SelectNapoleonHand>();
    auto& trick = root.AddChild("OL_GC_Trick").AddComponent<OL_GC_Trick>();
    olgc.SetSynchronisers(&declaration, &adjutant, &exchange, &trick);
    if (!olgc.CreateMyOL_Player()) {
        platform::Log::Error("OL_Playerを作成できない");
    }
}

std::vector<std::string> OnlineStartControl::OnlinePlayerNames() const {
    std::vector<std::string> names;
    const NetworkManager* manager = NetworkManager::instance();
    const platform::room::RoomState* room =
        manager != nullptr ? manager->Client().CurrentRoom() : nullptr;
    if (room == nullptr) {
        return names;
    }
    for (const auto& [actor, player] : room->m_Players) {
        names.push_back(player.m_strNickname);
    }
    return names;
}

bool OnlineStartControl::IsEntryOpen() const {
    const NetworkManager* manager = NetworkManager::instance();
    const platform::room::RoomState* room =
        manager != nullptr ? manager->Client().CurrentRoom() : nullptr;
    return room != nullptr && room->m_bOpen;
}

RuleSetting OnlineStartControl::RoomRules() const {
    const NetworkManager* manager = NetworkManager::instance();
    if (manager == nullptr) {
        return RuleSetting{};
    }
    return RoomPropertiesExtensions::Get<RuleSetting>(
        manager->Client(), RoomPropertiesExtensions::KEY_OL_GameController_RuleSetting,
        RuleSetting{});
}

void OnlineStartControl::SendStartRequest() {
    if (OL_Player* mine = MyOnlinePlayer()) {
        mine->Command("CmdGameStartRequest");
    } else {
        platform::Log::Error("自分のOL_Playerは無効");
    }
}

OL_GameController* OnlineStartControl::MatchController() {
    // Looked up, not kept: the end of the connection takes the controller away.
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) {
        return nullptr;
    }
    const std::vector<OL_GameController*> controllers = engine->FindComponents<OL_GameController>();
    return controllers.empty() ? nullptr : controllers.front();
}

OL_Player* OnlineStartControl::MyOnlinePlayer() {
    OL_GameController* olgc = MatchController();
    return olgc != nullptr ? olgc->GetMyOL_Player() : nullptr;
}

bool OnlineStartControl::IsEnableStart() const {
    return !m_bReturn && IsEntryOpen() &&
           static_cast<int32_t>(OnlinePlayerNames().size()) >= MIN_START_PLAYERS;
}

void OnlineStartControl::UpdateRows(const std::vector<std::string>& names) {
    const auto count = static_cast<int32_t>(names.size());
    for (int32_t i = 0; i < UI_MatchPlayers::PLAYER_ROW_NUMBER; ++i) {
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
        m_UI_MatchPlayers->ValidReturnButton(!bEnable && count > 0);
    }
    if (count != MAX_PLAYERS) {
        return;
    }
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
        m_bStart = true;
        SendStartRequest();
    }
    AnalyticsUtility::CustomEvent(AnalyticsUtility::Event::ONLINE_START_START);
}

void OnlineStartControl::ClickReturn() {
    if (m_bReturn) {
        return;
    }
    m_bReturn = true;
    if (NetworkManager* manager = NetworkManager::instance()) {
        manager->Disconnect(VariableManager::E_DISCONNECT_STATUS::NUM,
                            E_ONLINE_PHASE::RETURN_WAITING_START);
    }
    AnalyticsUtility::CustomEvent(AnalyticsUtility::Event::ONLINE_START_RETURN);
}
