/*
 * Owns the device's room connection from the first connect to the cleanup after its end. Start
 * connects, OnConnectedToMaster goes on into the lobby, and Update and OnApplicationPause watch
 * for a loss. A wanted end goes through Disconnect, which stores the reason before it closes the
 * connection; an unasked one arrives straight at OnDisconnected. Both meet there, and
 * calledOnDisconnected lets the cleanup run once. The manager then lives on until the player has
 * closed the dialog.
 */
#include "online/NetworkManager.h"

#include "framework/ui/Utility.h"
#include "online/CustomTypes.h"
#include "online/OL_NetworkComponent.h"
#include "online/OnlineChatWindow.h"
#include "online/OnlineDialog.h"
#include "online/OnlineDisconnectView.h"
#include "online/OnlineNames.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/room/RoomDispatchHook.h"
#include "save/SaveDataManager.h"
#include "services/AnalyticsUtility.h"

using platform::room::E_CLIENT_STATE;
using platform::room::E_DISCONNECT_CAUSE;
using platform::room::E_REACHABILITY;

// The order is host status, client status, host text, client text. LoseConnection picks one of
// each pair by this device's role.
const NetworkManager::LossCase NetworkManager::NOT_NETWORK{
    E_DISCONNECT_STATUS::HOST_NOT_NETWORK, E_DISCONNECT_STATUS::CLIENT_NOT_NETWORK,
    TEXT_HOST_NOT_NETWORK, TEXT_CLIENT_NOT_NETWORK};
const NetworkManager::LossCase NetworkManager::PAUSE_AND_DIE{
    E_DISCONNECT_STATUS::HOST_PAUSE_AND_DIE, E_DISCONNECT_STATUS::CLIENT_PAUSE_AND_DIE,
    TEXT_HOST_PAUSE_AND_DIE, TEXT_CLIENT_PAUSE_AND_DIE};

namespace {

// Null when the save manager or the record is missing, so callers must test the result.
SD_Online* OnlineRecord() {
    SaveDataManager* saves = SaveDataManager::instance();
    SD_Online* record = saves != nullptr ? saves->ONLINE() : nullptr;
    if (record == nullptr) {
        platform::Log::Error("SD_Onlineは無効");
    }
    return record;
}

}  // namespace

void NetworkManager::OverrideServer(const std::string& host, uint16_t port) {
    // Read while a manager is being constructed, so it has to be set before that.
    s_ServerOverride = ServerAddress{host, port};
}

platform::room::RoomSettings NetworkManager::ConnectionSettings() {
    platform::room::RoomSettings settings =
        platform::room::RoomSettings::Load(platform::room::RoomSettings::DefaultFilePath());
    // Replaces host and port only; the other settings still come from the file.
    if (s_ServerOverride) {
        settings.m_strHost = s_ServerOverride->m_strHost;
        settings.m_nPort = s_ServerOverride->m_nPort;
    }
    return settings;
}

NetworkManager::NetworkManager()
    : m_pClient(std::make_unique<platform::room::RoomClient>(ConnectionSettings())) {
    m_pClient->AddCallbackTarget(*this);
}

NetworkManager::~NetworkManager() {
    // The client is a member and still exists while this body runs, so it can drop its reference
    // to this object first.
    m_pClient->RemoveCallbackTarget(*this);
    // A refused second manager must not clear the pointer to the first.
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

void NetworkManager::Awake() {
    // One connection per device: a second manager would talk past the first. A manager whose
    // end has been handled only waits for its dialog; the new visit takes over from it.
    if (s_pInstance != nullptr && !s_pInstance->calledOnDisconnected) {
        platform::Log::Error("NetworkManagerが複数存在しています。");
        node().Destroy();
        // Leaves before a hook is taken. Its number stays 0, which is how Update and OnDestroy
        // recognise a refused manager.
        return;
    }
    s_pInstance = this;
    platform::Engine* engine = platform::Engine::Current();
    // A hook number has a meaning only in the engine that gave it, so the engine's serial is kept
    // for OnDestroy.
    m_nEngineSerial = engine->serial();
    m_nDispatchHook = engine->AddDispatchHook(platform::room::MakeDispatchHook(*m_pClient));
}

void NetworkManager::Start() {
    // The match's own types must be known before the first property can arrive.
    CustomTypes::Register();
    // A manager refused in Awake must not open a connection of its own.
    if (s_pInstance != this) {
        return;
    }
    // The connection has to survive the change from the lobby to the match scene.
    node().DontDestroyOnLoad();
    if (m_UI_OK_Button != nullptr) {
        m_UI_OK_Button->SetOKButtonOnly();
    }
    m_pClient->SetKeepAliveInBackground(false);
    // Comes last, when the types are registered and the dialog is set up for whatever the
    // connection reports.
    m_pClient->Connect(Nickname());
}

void NetworkManager::OnDestroy() {
    platform::Engine* engine = platform::Engine::Current();
    // Skipped when the engine is gone or another one runs, where the same number could belong to a
    // different hook.
    if (m_nDispatchHook != 0 && engine != nullptr && engine->serial() == m_nEngineSerial) {
        engine->RemoveDispatchHook(m_nDispatchHook);
    }
    m_nDispatchHook = 0;
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
}

std::string NetworkManager::Nickname() {
    SaveDataManager* saves = SaveDataManager::instance();
    const SD_User* user = saves != nullptr ? saves->USER() : nullptr;
    // Falls back to the default name when there is no user record.
    return OnlineNames::Nickname(user != nullptr ? user->PLAYER_NAME()
                                                 : SD_User::DEFAULT_PLAYER_NAME);
}

void NetworkManager::OnConnectedToMaster() {
    m_pClient->JoinLobby();
}

void NetworkManager::Update() {
    // A refused second manager never connected and has nothing to watch.
    if (calledOnDisconnected || m_nDispatchHook == 0) {
        return;
    }
    if (m_pClient->Reachability() == E_REACHABILITY::NOT_REACHABLE) {
        NotNetwork();
    }
}

void NetworkManager::OnApplicationPause(bool pause) {
    // The client hears of both pausing and resuming; only a pause before the end has been handled
    // goes on to PauseDie.
    m_pClient->SetApplicationInBackground(pause);
    if (pause && !calledOnDisconnected) {
        PauseDie();
    }
}

void NetworkManager::LoseConnection(const LossCase& lossCase) {
    // An end already asked for (by the game or by an earlier loss) is not told twice.
    if (calledOnDisconnected || disconnectByOperate) {
        return;
    }
    // Outside a match this stays NUM: no dialog, no analytics, and IsDisconnect() remains false.
    E_DISCONNECT_STATUS status = E_DISCONNECT_STATUS::NUM;
    if (IsInMatch()) {
        // Asked before Disconnect, while this device still has its role in the room.
        const bool host = m_pClient->IsMasterClient();
        // Shown before Disconnect, which may run the whole cleanup at once; the task started there
        // waits only for a dialog that is already open.
        ShowDialog(host ? lossCase.strHostText : lossCase.strClientText);
        status = host ? lossCase.eHost : lossCase.eClient;
        AnalyticsUtility::SendOnlineDisconnect(NameOf(status));
    }
    Disconnect(status, E_ONLINE_PHASE::NUM);
}

void NetworkManager::Disconnect(E_DISCONNECT_STATUS disconnectStatus, E_ONLINE_PHASE onlinePhase) {
    if (calledOnDisconnected) {
        // The end has been handled once; a late request must not rewrite what it stored.
        platform::Log::Error("calledOnDisconnectedのときに変更不可");
        return;
    }
    // These three values must be stored before the connection closes, because OnDisconnected
    // chooses its path by them and may run before this call returns.
    disconnectByOperate = true;
    onlinePhaseOnDisconnectByOperate = onlinePhase;
    VariableManager::instance().m_eDisconnectStatus = disconnectStatus;
    if (m_pClient->State() == E_CLIENT_STATE::DISCONNECTED) {
        // Never connected (or the report was lost): nothing will call back, so end here.
        OnDisconnected(E_DISCONNECT_CAUSE::DISCONNECT_BY_CLIENT);
        return;
    }
    m_pClient->Disconnect();
}

void NetworkManager::EndOnlyOne() {
    Disconnect(E_DISCONNECT_STATUS::END_ONLY_ONE, E_ONLINE_PHASE::NUM);
    AnalyticsUtility::SendOnlineDisconnect(NameOf(E_DISCONNECT_STATUS::END_ONLY_ONE));
    ShowDialog(TEXT_END_ONLY_ONE);
}

void NetworkManager::EndNetwork() {
    // Set before Disconnect, since OnDisconnected loads this scene and may do so inside the call.
    // The status NUM marks an end that is no disconnection.
    offlineScene = "OnlineEnd";
    Disconnect(E_DISCONNECT_STATUS::NUM, E_ONLINE_PHASE::NUM);
}

void NetworkManager::OnDisconnected(E_DISCONNECT_CAUSE cause) {
    // The end can be reported by the client and by Disconnect itself; only the first report
    // counts.
    if (calledOnDisconnected) {
        return;
    }
    // Set before the cleanup, so that a Disconnect called during it is refused and a manager in
    // the newly loaded scene may take over in Awake.
    calledOnDisconnected = true;
    AnalyticsUtility::SendDisconnectReport(NameOf(cause));
    DestroyNetworkObjects();
    // An end that was asked for stores its phase. An unasked one counts as a loss only in an
    // unfinished match; a drop in the lobby, for example, stores nothing here.
    if (disconnectByOperate) {
        StoreOnlineEnd();
    } else if (!m_bGameEnd && IsInMatch()) {
        StoreUnaskedEnd();
    }
    ResetUIonDisconnect();
    // With no scene named, the player stays in the current one.
    if (!offlineScene.empty()) {
        Utility::LoadScene(offlineScene);
    }
    // Has to follow StoreUnaskedEnd, whose dialog the task waits for.
    StartDestroyProc();
}

void NetworkManager::DestroyNetworkObjects() {
    // The server removes a departed member's networked objects for everybody else; here only
    // this device's copies of the room's objects have to go.
    if (platform::Engine* engine = platform::Engine::Current()) {
        for (OL_NetworkComponent* component : engine->FindComponents<OL_NetworkComponent>(true)) {
            component->DestroyOnDisconnect();
        }
    }
    platform::Log::Info(LOG_NETWORK_OBJECTS_DESTROYED);
}

void NetworkManager::StoreOnlineEnd() {
    SD_Online* record = OnlineRecord();
    if (record == nullptr) {
        return;
    }
    // A finished game outranks the requested phase: EndNetwork passes NUM, but with m_bGameEnd set
    // GAME_END is stored.
    record->SetONLINE_PHASE(m_bGameEnd ? E_ONLINE_PHASE::GAME_END
                                       : onlinePhaseOnDisconnectByOperate);
    // ClickChatSend reads this flag too and sends nothing once it is false.
    record->SetONLINE(false);
    record->Save(false);
}

void NetworkManager::StoreUnaskedEnd() {
    // Disconnect was not called on this path, so the status is still to be written. This happens
    // even when there is no record to save.
    VariableManager::instance().m_eDisconnectStatus = E_DISCONNECT_STATUS::CLIENT_DISCONNECT;
    if (SD_Online* record = OnlineRecord()) {
        record->SetONLINE(false);
        record->SetONLINE_PHASE(E_ONLINE_PHASE::NUM);
        record->Save(false);
    }
    ShowDialog(TEXT_CLIENT_DISCONNECT);
    AnalyticsUtility::SendOnlineDisconnect(NameOf(E_DISCONNECT_STATUS::CLIENT_DISCONNECT));
}

void NetworkManager::StartDestroyProc() {
    // A second task would destroy the node twice.
    if (destroyProc) {
        return;
    }
    destroyProc = true;
    StartTask(DestroyWhenDialogClosed());
}

platform::Task NetworkManager::DestroyWhenDialogClosed() {
    // Ends at once when there is no dialog or it is not shown.
    co_await platform::WaitWhile{
        [this] { return m_UI_OK_Button != nullptr && m_UI_OK_Button->IsShown(); }};
    // While the dialog was open a new manager may have taken over the pointer, and it must then
    // keep it.
    if (s_pInstance == this) {
        s_pInstance = nullptr;
    }
    node().Destroy();
}

void NetworkManager::ShowChatWindow() {
    if (m_UI_ChatWindow != nullptr) {
        m_UI_ChatWindow->SetShown(true);
    }
}

void NetworkManager::UpdateChatWindow() {
    if (m_UI_ChatWindow != nullptr) {
        m_UI_ChatWindow->UpdateScroll();
    }
}

void NetworkManager::ClickChatSend() {
    const SD_Online* record = OnlineRecord();
    if (record == nullptr || !record->ONLINE() || m_UI_ChatWindow == nullptr) {
        return;
    }
    // Copied before the field is cleared. An empty input returns without reaching the listener.
    const std::string text = m_UI_ChatWindow->GetInput();
    if (text.empty()) {
        return;
    }
    m_UI_ChatWindow->ClearInput();
    if (OnClickChatSend) {
        OnClickChatSend(text);
    }
}

void NetworkManager::ShowDialog(const std::string& message) {
    // Logged first, so the message is on record even without a dialog.
    platform::Log::Info(message);
    if (m_UI_OK_Button == nullptr) {
        return;
    }
    m_UI_OK_Button->SetMessage(message);
    m_UI_OK_Button->SetShown(true);
}

void NetworkManager::ResetUIonDisconnect() {
    if (platform::Engine* engine = platform::Engine::Current()) {
        // Each view resets itself; the chat window is no part of that loop's work here and is
        // hidden separately below.
        for (OnlineDisconnectView* view : engine->FindComponents<OnlineDisconnectView>()) {
            view->ResetOnDisconnect();
        }
    }
    if (m_UI_ChatWindow != nullptr) {
        m_UI_ChatWindow->SetShown(false);
    }
}
