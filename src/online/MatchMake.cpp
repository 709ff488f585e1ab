/*
 * Sends the lobby's create and join requests to the room client and passes the answers on to the
 * screen. The phase carries the flow: joining the lobby sets None, a call moves it to a Wait
 * phase, and the answer ends the wait before the screen's callback runs. Start needs a live
 * NetworkManager, because the client belongs to it. Room list changes run beside this through the
 * cache and leave the phase alone.
 */
#include "online/MatchMake.h"

#include <algorithm>

#include "online/NetworkManager.h"
#include "online/OnlineNames.h"
#include "platform/core/Log.h"

using platform::room::E_ROOM_ERROR;

std::string NameOf(MatchMake::E_PHASE value) {
    switch (value) {
        case MatchMake::E_PHASE::None:
            return "None";
        case MatchMake::E_PHASE::WaitCreateRoom:
            return "WaitCreateRoom";
        case MatchMake::E_PHASE::CreatedRoom:
            return "CreatedRoom";
        case MatchMake::E_PHASE::WaitJoinRoom:
            return "WaitJoinRoom";
        case MatchMake::E_PHASE::JoinedRoom:
            return "JoinedRoom";
        case MatchMake::E_PHASE::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}

namespace {

// The client of the current visit, if it is still the one this lobby registered with.
platform::room::RoomClient* LiveClient(platform::room::RoomClient* registered) {
    // The manager may be gone and its client with it, so the stored pointer is only compared here,
    // and used only when it equals the current client's address.
    NetworkManager* manager = NetworkManager::instance();
    if (registered == nullptr || manager == nullptr || &manager->Client() != registered) {
        return nullptr;
    }
    return registered;
}

}  // namespace

MatchMake::~MatchMake() {
    // Does nothing if OnDestroy came first, since the pointer is null by then.
    Unregister();
}

void MatchMake::Start() {
    NetworkManager* manager = NetworkManager::instance();
    if (manager == nullptr) {
        platform::Log::Error("NetworkManagerは無効");
        return;
    }
    // Without a manager this stays null, and IsAvailableCall then refuses every request.
    m_pClient = &manager->Client();
    m_pClient->AddCallbackTarget(*this);
}

void MatchMake::OnDestroy() {
    Unregister();
}

void MatchMake::Unregister() {
    if (platform::room::RoomClient* client = LiveClient(m_pClient)) {
        client->RemoveCallbackTarget(*this);
    }
    m_pClient = nullptr;
}

void MatchMake::Update() {
    if (!m_bRefusedLocally) {
        return;
    }
    // Cleared before the callback, because the screen may try again from inside it and be refused
    // again. Clearing afterwards would lose that second refusal.
    m_bRefusedLocally = false;
    // The phase tells which request was refused. If it has changed since, nothing is reported.
    if (phase.CURRENT() == E_PHASE::WaitCreateRoom) {
        OnCreateRoomFailed(E_ROOM_ERROR::INVALID_NAME, "");
    } else if (phase.CURRENT() == E_PHASE::WaitJoinRoom) {
        OnJoinRoomFailed(E_ROOM_ERROR::INVALID_NAME, "");
    }
}

bool MatchMake::IsAvailableCall() const {
    const platform::room::RoomClient* client = LiveClient(m_pClient);
    // The phase starts as NUM, so no call goes out before OnJoinedLobby has set None.
    return client != nullptr && client->IsConnectedAndReady() && phase.CURRENT() == E_PHASE::None;
}

bool MatchMake::Accept() {
    if (IsAvailableCall()) {
        return true;
    }
    platform::Log::Error(NameOf(phase.CURRENT()) + "ではコールできない");
    return false;
}

void MatchMake::CallCreateRoom(const std::string& roomName) {
    if (!Accept()) {
        return;
    }
    // Set before the name check, since Update needs it to choose the right failure, and before the
    // request, so that its answer finds the phase waiting.
    phase.SetCURRENT(E_PHASE::WaitCreateRoom);
    platform::room::RoomOptions options;
    options.m_nMaxPlayers = MAX_PLAYERS;
    if (!OnlineNames::IsSendable(roomName)) {
        platform::Log::Error("ルーム名" + std::to_string(roomName.size()) + "バイトは不正");
        // Update reports the refusal, so the screen does not hear the failure inside its own call.
        m_bRefusedLocally = true;
        return;
    }
    m_pClient->CreateRoom(roomName, options);
}

void MatchMake::CallJoinRoom(const std::string& roomName) {
    if (!Accept()) {
        return;
    }
    phase.SetCURRENT(E_PHASE::WaitJoinRoom);
    // Creating passes an empty name on, but joining needs a room to look for.
    if (roomName.empty() || !OnlineNames::IsSendable(roomName)) {
        platform::Log::Error("ルーム名" + std::to_string(roomName.size()) + "バイトは不正");
        m_bRefusedLocally = true;
        return;
    }
    m_pClient->JoinRoom(roomName);
}

std::vector<RoomList::RoomInfo> MatchMake::GetRoomInfoList(int32_t maxNumber) const {
    std::vector<RoomList::RoomInfo> rooms;
    for (const RoomList::RoomInfo& info : cache) {
        // Tested before adding, so a maxNumber of 0 or less gives an empty list.
        if (static_cast<int32_t>(rooms.size()) >= maxNumber) {
            break;
        }
        rooms.push_back(info);
    }
    return rooms;
}

std::optional<RoomList::RoomInfo> MatchMake::TryGetRoomInfo(const std::string& roomName) const {
    return cache.TryGetRoomInfo(roomName);
}

void MatchMake::OnJoinedLobby() {
    // Rooms from an earlier stay in the lobby must not be offered again.
    cache.Clear();
    phase.SetCURRENT(E_PHASE::None);
}

void MatchMake::OnRoomListUpdate(const std::vector<RoomList::RoomInfo>& changed) {
    // The cache changes first, so a listener that asks for the list gets the new one.
    cache.Update(changed);
    if (OnUpdateRoomList) {
        OnUpdateRoomList();
    }
}

void MatchMake::OnLeftLobby() {
    // The phase stays as it is, so a request under way keeps its Wait phase.
    cache.Clear();
}

void MatchMake::OnCreatedRoom() {
    phase.SetCURRENT(E_PHASE::CreatedRoom);
    if (OnCreateRoom) {
        OnCreateRoom(true);
    }
}

void MatchMake::OnCreateRoomFailed(E_ROOM_ERROR code, const std::string& /*message*/) {
    platform::Log::Info("ルームの作成に失敗: " + NameOf(code));
    // Back to None before the callback, so the screen may send a new request from inside it.
    phase.SetCURRENT(E_PHASE::None);
    if (OnCreateRoom) {
        OnCreateRoom(false);
    }
}

void MatchMake::OnJoinedRoom() {
    // From here on Accept refuses further calls until the lobby is joined again.
    phase.SetCURRENT(E_PHASE::JoinedRoom);
    if (OnJoinRoom) {
        OnJoinRoom(true);
    }
}

void MatchMake::OnJoinRoomFailed(E_ROOM_ERROR code, const std::string& /*message*/) {
    platform::Log::Info("ルームへの参加に失敗: " + NameOf(code));
    phase.SetCURRENT(E_PHASE::None);
    if (OnJoinRoom) {
        OnJoinRoom(false);
    }
}
