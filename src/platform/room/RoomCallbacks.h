#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/room/RoomTypes.h"

namespace platform::room {

// The room client's notifications, all delivered on the thread that calls Dispatch (the
// frame loop). Override what you need; every method does nothing by default.
class RoomCallbacks {
public:
    virtual ~RoomCallbacks() = default;

    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*changed*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(E_ROOM_ERROR /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(E_ROOM_ERROR /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
    virtual void OnPlayerLeftRoom(const RoomPlayer& /*player*/) {}
    virtual void OnMasterClientSwitched(const RoomPlayer& /*newMaster*/) {}
    virtual void OnRoomPropertiesUpdate(const Hashtable& /*changed*/) {}
    virtual void OnPlayerPropertiesUpdate(const RoomPlayer& /*target*/,
                                          const Hashtable& /*changed*/) {}
    virtual void OnRoomFlagsUpdate(bool /*open*/, bool /*visible*/) {}
    virtual void OnEvent(uint8_t /*code*/, const Value& /*content*/, int32_t /*senderActor*/) {}
    virtual void OnObjectInstantiated(const NetworkObject& /*object*/) {}
    virtual void OnObjectDestroyed(const NetworkObject& /*object*/) {}
    // Only the master client receives remote calls.
    virtual void OnRemoteCall(const RemoteCall& /*call*/) {}
    virtual void OnOperationRefused(wire::E_OP /*op*/, const std::string& /*reason*/) {}
    // NameOf(cause) gives the cause's name.
    virtual void OnDisconnected(E_DISCONNECT_CAUSE /*cause*/) {}
};

}  // namespace platform::room
