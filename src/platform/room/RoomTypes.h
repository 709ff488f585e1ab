#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/wire/Protocol.h"
#include "platform/wire/Value.h"

namespace platform::room {

using wire::E_DISCONNECT_CAUSE;
using wire::E_ROOM_ERROR;
using wire::Hashtable;
using wire::Value;

enum class E_CLIENT_STATE : int32_t {
    DISCONNECTED = 0,
    CONNECTING = 1,
    CONNECTED = 2,  // greeted by the server, in no room
    JOINING = 3,    // a create or join is under way
    IN_ROOM = 4,
    LEAVING = 5,
    DISCONNECTING = 6,
    NUM = 7,
};

// One entry of the lobby's room list, as a room-list update carries it.
struct RoomInfo {
    std::string m_strName;
    int32_t m_nPlayerCount = 0;
    int32_t m_nMaxPlayers = 0;
    bool m_bOpen = true;
    bool m_bVisible = true;
    bool m_bRemovedFromList = false;
};

struct RoomOptions {
    uint8_t m_nMaxPlayers = 5;
    bool m_bOpen = true;
    bool m_bVisible = true;
};

struct RoomPlayer {
    int32_t m_nActorNumber = 0;
    std::string m_strNickname;
    Hashtable m_CustomProperties;
    bool m_bIsLocal = false;
    bool m_bIsMasterClient = false;
};

// A networked object: made from a template by its owner, present on every member.
struct NetworkObject {
    int32_t m_nObjectId = 0;
    int32_t m_nOwnerActor = 0;
    std::string m_strTemplate;
    Value m_Data;
    bool m_bIsMine = false;
};

struct RemoteCall {
    int32_t m_nObjectId = 0;
    int32_t m_nSenderActor = 0;  // as the server saw it
    std::string m_strMethod;
    std::vector<Value> m_Args;
};

struct RoomState {
    std::string m_strName;
    int32_t m_nMaxPlayers = 0;
    bool m_bOpen = true;
    bool m_bVisible = true;
    Hashtable m_CustomProperties;
    std::map<int32_t, RoomPlayer> m_Players;  // by actor number
    int32_t m_nMasterActor = 0;
};

enum class E_REACHABILITY : int32_t {
    NOT_REACHABLE = 0,
    CARRIER_DATA = 1,
    LOCAL_AREA_NETWORK = 2,
};

}  // namespace platform::room

std::string NameOf(platform::room::E_CLIENT_STATE state);
std::string NameOf(platform::room::E_REACHABILITY reachability);
