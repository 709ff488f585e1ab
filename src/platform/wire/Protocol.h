#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/wire/Value.h"

namespace platform::wire {

// Operation codes. Codes below 64 travel from a client to the server, codes from 64 on from
// the server to a client; each side accepts only the other side's codes.
enum class E_OP : uint8_t {
    HELLO = 1,
    PING = 2,
    JOIN_LOBBY = 3,
    LEAVE_LOBBY = 4,
    CREATE_ROOM = 5,
    JOIN_ROOM = 6,
    LEAVE_ROOM = 7,
    SET_ROOM_PROPERTIES = 8,
    SET_PLAYER_PROPERTIES = 9,
    SET_ROOM_FLAGS = 10,
    RAISE_EVENT = 11,
    INSTANTIATE = 12,
    DESTROY_OBJECT = 13,
    REMOTE_CALL = 14,
    BYE = 15,

    WELCOME = 64,
    PONG = 65,
    JOINED_LOBBY = 66,
    LEFT_LOBBY = 67,
    ROOM_LIST_UPDATE = 68,
    CREATED_ROOM = 69,
    CREATE_ROOM_FAILED = 70,
    JOINED_ROOM = 71,
    PLAYER_INFO = 72,
    JOIN_COMPLETE = 73,
    JOIN_ROOM_FAILED = 74,
    LEFT_ROOM = 75,
    PLAYER_ENTERED = 76,
    PLAYER_LEFT = 77,
    MASTER_SWITCHED = 78,
    ROOM_PROPERTIES_CHANGED = 79,
    PLAYER_PROPERTIES_CHANGED = 80,
    ROOM_FLAGS_CHANGED = 81,
    EVENT = 82,
    OBJECT_INSTANTIATED = 83,
    OBJECT_DESTROYED = 84,
    REMOTE_CALL_RECEIVED = 85,
    OPERATION_REFUSED = 86,
    DISCONNECT_NOTICE = 87,
};

// Why a connection ended. Sent by the server in DISCONNECT_NOTICE; the client adds its own
// causes for what it sees locally.
enum class E_DISCONNECT_CAUSE : uint8_t {
    NONE = 0,
    DISCONNECT_BY_CLIENT = 1,
    SERVER_SHUTDOWN = 2,
    CLIENT_TIMEOUT = 3,
    SERVER_TIMEOUT = 4,
    PROTOCOL_ERROR = 5,
    INVALID_APPLICATION = 6,
    VERSION_MISMATCH = 7,
    INVALID_NICKNAME = 8,
    SERVER_FULL = 9,
    RATE_LIMITED = 10,
    CONNECT_FAILED = 11,
    CONNECTION_LOST = 12,
    SLOW_CONNECTION = 13,  // the client did not take its frames as fast as they came
    SERVER_BUSY = 14,      // the server is at its memory budget
    NUM = 15,
};

// Why a create or join failed.
enum class E_ROOM_ERROR : uint8_t {
    NONE = 0,
    ROOM_NOT_FOUND = 1,
    ROOM_FULL = 2,
    ROOM_CLOSED = 3,
    ROOM_EXISTS = 4,
    INVALID_NAME = 5,
    TOO_MANY_ROOMS = 6,
    INVALID_OPTIONS = 7,
    NOT_ALLOWED_NOW = 8,
    SERVER_BUSY = 9,
    NUM = 10,
};

// Keys of the room descriptions in ROOM_LIST_UPDATE (byte keys keep them short).
enum class E_ROOM_INFO_KEY : uint8_t {
    NAME = 0,
    PLAYER_COUNT = 1,
    MAX_PLAYERS = 2,
    OPEN = 3,
    VISIBLE = 4,
    REMOVED = 5,
};

// One decoded message: an operation and its arguments, already checked against the
// operation's argument schema.
struct Frame {
    E_OP m_eOp = E_OP::PING;
    std::vector<Value> m_Args;
    bool operator==(const Frame&) const = default;
};

// The argument schema of an operation: fixed arguments of given types (NUM accepts any type),
// then optionally up to m_nMaxRest further arguments of type m_eRest.
struct Schema {
    std::vector<E_TYPE> m_Fixed;
    std::optional<E_TYPE> m_eRest;
    std::size_t m_nMaxRest = 0;
};

enum class E_DIRECTION { TO_SERVER, TO_CLIENT };

class Protocol {
public:
    static constexpr uint8_t VERSION = 1;
    // Arguments of any one frame; the count byte could say more, the decoder allows no more.
    static constexpr std::size_t MAX_FRAME_ARGS = 16;
    // A longer room list travels as several ROOM_LIST_UPDATE frames.
    static constexpr std::size_t MAX_ROOMS_PER_UPDATE = MAX_FRAME_ARGS;
    // The schema of a known operation travelling in the given direction, or none.
    static std::optional<Schema> SchemaOf(uint8_t op, E_DIRECTION direction);
    static bool Matches(const Schema& schema, const std::vector<Value>& args);
};

}  // namespace platform::wire

std::string NameOf(platform::wire::E_OP op);
std::string NameOf(platform::wire::E_DISCONNECT_CAUSE cause);
std::string NameOf(platform::wire::E_ROOM_ERROR error);
