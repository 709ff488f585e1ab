#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/utility/Phase.h"
#include "online/RoomList.h"
#include "platform/engine/Component.h"
#include "platform/room/RoomCallbacks.h"

namespace platform::room {
class RoomClient;
}

// The lobby's side of matchmaking: creates and joins rooms on the connection of the current
// NetworkManager and keeps the list of rooms that may be joined. The lobby screen calls it and
// hears the results through the three callbacks. One request at a time: a call is taken only
// while the lobby has been joined and no other request waits for its answer.
class MatchMake : public platform::Component, public platform::room::RoomCallbacks {
public:
    enum class E_PHASE : int32_t {
        None = 0,
        WaitCreateRoom = 1,
        CreatedRoom = 2,
        WaitJoinRoom = 3,
        JoinedRoom = 4,
        NUM = 5,
    };

    // At most five players; the room is open and listed in the default lobby.
    static constexpr uint8_t MAX_PLAYERS = 5;

    ~MatchMake() override;

    bool IsAvailableCall() const;
    // An empty name lets the service choose a unique one. A name the service would refuse is
    // answered like the service's own refusal, from the next frame.
    void CallCreateRoom(const std::string& roomName);
    void CallJoinRoom(const std::string& roomName);
    // The first maxNumber rooms in the cache's order.
    std::vector<RoomList::RoomInfo> GetRoomInfoList(int32_t maxNumber) const;
    std::optional<RoomList::RoomInfo> TryGetRoomInfo(const std::string& roomName) const;

    std::function<void(bool)> OnCreateRoom;
    std::function<void()> OnUpdateRoomList;
    std::function<void(bool)> OnJoinRoom;
    Phase<E_PHASE> phase{E_PHASE::NUM};
    RoomList cache;

    // RoomCallbacks.
    void OnJoinedLobby() override;
    void OnRoomListUpdate(const std::vector<RoomList::RoomInfo>& changed) override;
    void OnLeftLobby() override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(platform::room::E_ROOM_ERROR code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(platform::room::E_ROOM_ERROR code, const std::string& message) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool IdleThisFrame() const override { return !m_bRefusedLocally; }

private:
    // Whether the call may go out; logs why not.
    bool Accept();
    void Unregister();

    platform::room::RoomClient* m_pClient = nullptr;
    // A request refused before it reached the service waits here for the next frame.
    bool m_bRefusedLocally = false;
};

std::string NameOf(MatchMake::E_PHASE value);
