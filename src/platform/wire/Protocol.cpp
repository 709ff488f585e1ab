/*
 * Defines which argument types each wire operation carries and turns the protocol's enums into
 * text. SchemaOf picks one of two tables by the direction of the operation, and Matches compares
 * an argument list with the schema it returned. Codec runs this pair when it encodes a frame and
 * again when it decodes one, so a change to a table affects both ends. Schemas cover types and
 * counts only; the meaning and range of the arguments are not checked here.
 */
#include "platform/wire/Protocol.h"

namespace platform::wire {

namespace {

// Reuses the enum's NUM entry as a wildcard. This cannot clash with a received value, because the
// codec refuses NUM as a type tag when it reads and when it writes.
constexpr E_TYPE kAny = E_TYPE::NUM;
constexpr E_TYPE kStr = E_TYPE::STRING;
constexpr E_TYPE kBool = E_TYPE::BOOL;
constexpr E_TYPE kByte = E_TYPE::BYTE;
constexpr E_TYPE kInt = E_TYPE::INT32;
constexpr E_TYPE kTable = E_TYPE::HASHTABLE;

// Upper bounds of the variable-length tails.
constexpr std::size_t kMaxCallArgs = 8;

// Sets just the leading types and leaves the tail fields at their defaults; operations with a
// variable tail go through WithRest.
Schema Fixed(std::vector<E_TYPE> types) {
    Schema s;
    s.m_Fixed = std::move(types);
    return s;
}

// Describes a list that starts with the given types and may go on with up to maxRest further
// arguments, all of type rest. The tail may also be empty.
Schema WithRest(std::vector<E_TYPE> types, E_TYPE rest, std::size_t maxRest) {
    Schema s = Fixed(std::move(types));
    s.m_eRest = rest;
    s.m_nMaxRest = maxRest;
    return s;
}

// Gives the argument types for operations a client sends. The order in each list is the order on
// the wire, so reordering or inserting an entry breaks peers that use the old layout.
std::optional<Schema> ToServer(E_OP op) {
    switch (op) {
        case E_OP::HELLO:
            return Fixed({kByte, kStr, kStr, kStr});
        case E_OP::PING:
        case E_OP::JOIN_LOBBY:
        case E_OP::LEAVE_LOBBY:
        case E_OP::LEAVE_ROOM:
        case E_OP::BYE:
            // An empty schema means a known operation without arguments. That differs from the
            // nullopt below, which means the operation does not exist in this direction.
            return Fixed({});
        case E_OP::CREATE_ROOM:
            return Fixed({kStr, kByte, kBool, kBool});
        case E_OP::JOIN_ROOM:
            return Fixed({kStr});
        case E_OP::SET_ROOM_PROPERTIES:
            return Fixed({kTable});
        case E_OP::SET_PLAYER_PROPERTIES:
            return Fixed({kInt, kTable});
        case E_OP::SET_ROOM_FLAGS:
            return Fixed({kBool, kBool});
        case E_OP::RAISE_EVENT:
            // The wildcard still counts as a required argument: a sender with nothing to pass has
            // to supply a null value, not leave it out.
            return Fixed({kByte, kAny});
        case E_OP::INSTANTIATE:
            return Fixed({kStr, kAny});
        case E_OP::DESTROY_OBJECT:
            return Fixed({kInt});
        case E_OP::REMOTE_CALL:
            // Takes 2 to 10 arguments: an integer, a string and up to eight of any type.
            return WithRest({kInt, kStr}, kAny, kMaxCallArgs);
        default:
            // Also catches raw bytes that were cast to the enum but match no enumerator, and those
            // that belong to the other table.
            return std::nullopt;
    }
}

// The counterpart for operations a server sends, with the same rules on order and unknown numbers.
std::optional<Schema> ToClient(E_OP op) {
    switch (op) {
        case E_OP::WELCOME:
            return Fixed({kInt});
        case E_OP::PONG:
        case E_OP::JOINED_LOBBY:
        case E_OP::LEFT_LOBBY:
        case E_OP::JOIN_COMPLETE:
        case E_OP::LEFT_ROOM:
            return Fixed({});
        case E_OP::ROOM_LIST_UPDATE:
            // There is no fixed part, so an update with no tables at all is valid. The codec's own
            // limit on arguments per frame applies on top of this one.
            return WithRest({}, kTable, Protocol::MAX_ROOMS_PER_UPDATE);
        case E_OP::CREATED_ROOM:
            return Fixed({kStr});
        case E_OP::CREATE_ROOM_FAILED:
        case E_OP::JOIN_ROOM_FAILED:
            return Fixed({kByte, kStr});
        case E_OP::JOINED_ROOM:
            // The longest fixed list here. Neighbouring entries share a type, two integers and two
            // booleans, so swapping them would still pass Matches and go unnoticed.
            return Fixed({kStr, kInt, kInt, kByte, kBool, kBool, kTable});
        case E_OP::PLAYER_INFO:
        case E_OP::PLAYER_ENTERED:
            return Fixed({kInt, kStr, kTable});
        case E_OP::PLAYER_LEFT:
        case E_OP::MASTER_SWITCHED:
        case E_OP::OBJECT_DESTROYED:
            return Fixed({kInt});
        case E_OP::ROOM_PROPERTIES_CHANGED:
            return Fixed({kInt, kTable});
        case E_OP::PLAYER_PROPERTIES_CHANGED:
            return Fixed({kInt, kInt, kTable});
        case E_OP::ROOM_FLAGS_CHANGED:
            return Fixed({kBool, kBool});
        case E_OP::EVENT:
            // Same shape as RAISE_EVENT with an integer added between the byte and the free-form
            // value.
            return Fixed({kByte, kInt, kAny});
        case E_OP::OBJECT_INSTANTIATED:
            return Fixed({kInt, kInt, kStr, kAny});
        case E_OP::REMOTE_CALL_RECEIVED:
            // Allows 3 to 11 arguments. The tail shares its limit with REMOTE_CALL, so the extra
            // arguments of an accepted call also fit in the message to clients.
            return WithRest({kInt, kInt, kStr}, kAny, kMaxCallArgs);
        case E_OP::OPERATION_REFUSED:
            return Fixed({kByte, kStr});
        case E_OP::DISCONNECT_NOTICE:
            return Fixed({kByte, kStr});
        default:
            return std::nullopt;
    }
}

}  // namespace

// Operation numbers below 64 go to the server and the rest to the client: 63 is looked up in the
// first table, 64 in the second. An operation asked for in the wrong direction gives none, just
// like an unknown one.
std::optional<Schema> Protocol::SchemaOf(uint8_t op, E_DIRECTION direction) {
    const bool toServer = op < 64;
    if (toServer != (direction == E_DIRECTION::TO_SERVER)) {
        return std::nullopt;
    }
    return toServer ? ToServer(static_cast<E_OP>(op)) : ToClient(static_cast<E_OP>(op));
}

// Checks the count first and then each type by position. The first test also protects the
// subtraction after it, which would wrap around if there were fewer arguments than fixed types.
bool Protocol::Matches(const Schema& schema, const std::vector<Value>& args) {
    if (args.size() < schema.m_Fixed.size()) {
        return false;
    }
    const std::size_t rest = args.size() - schema.m_Fixed.size();
    // Extra arguments need a declared tail and must stay within its limit. A REMOTE_CALL with five
    // arguments has 5 - 2 = 3 extra, which is within 8.
    if (rest > 0 && (!schema.m_eRest || rest > schema.m_nMaxRest)) {
        return false;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Reading m_eRest is valid here because an index past the fixed part occurs only when
        // there are extra arguments, and those were refused above if no tail was declared.
        const E_TYPE want = i < schema.m_Fixed.size() ? schema.m_Fixed[i] : *schema.m_eRest;
        if (want != kAny && args[i].Type() != want) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::wire

// Stands in the global namespace, although its enum lives in platform::wire. Codec's unqualified
// call finds it by walking outwards, so another NameOf declared inside platform::wire would hide
// it.
std::string NameOf(platform::wire::E_OP op) {
    using platform::wire::E_OP;
    // There is no default label, so a compiler with switch warnings on can point out an enumerator
    // that was added without a name.
    switch (op) {
        case E_OP::HELLO:
            return "HELLO";
        case E_OP::PING:
            return "PING";
        case E_OP::JOIN_LOBBY:
            return "JOIN_LOBBY";
        case E_OP::LEAVE_LOBBY:
            return "LEAVE_LOBBY";
        case E_OP::CREATE_ROOM:
            return "CREATE_ROOM";
        case E_OP::JOIN_ROOM:
            return "JOIN_ROOM";
        case E_OP::LEAVE_ROOM:
            return "LEAVE_ROOM";
        case E_OP::SET_ROOM_PROPERTIES:
            return "SET_ROOM_PROPERTIES";
        case E_OP::SET_PLAYER_PROPERTIES:
            return "SET_PLAYER_PROPERTIES";
        case E_OP::SET_ROOM_FLAGS:
            return "SET_ROOM_FLAGS";
        case E_OP::RAISE_EVENT:
            return "RAISE_EVENT";
        case E_OP::INSTANTIATE:
            return "INSTANTIATE";
        case E_OP::DESTROY_OBJECT:
            return "DESTROY_OBJECT";
        case E_OP::REMOTE_CALL:
            return "REMOTE_CALL";
        case E_OP::BYE:
            return "BYE";
        case E_OP::WELCOME:
            return "WELCOME";
        case E_OP::PONG:
            return "PONG";
        case E_OP::JOINED_LOBBY:
            return "JOINED_LOBBY";
        case E_OP::LEFT_LOBBY:
            return "LEFT_LOBBY";
        case E_OP::ROOM_LIST_UPDATE:
            return "ROOM_LIST_UPDATE";
        case E_OP::CREATED_ROOM:
            return "CREATED_ROOM";
        case E_OP::CREATE_ROOM_FAILED:
            return "CREATE_ROOM_FAILED";
        case E_OP::JOINED_ROOM:
            return "JOINED_ROOM";
        case E_OP::PLAYER_INFO:
            return "PLAYER_INFO";
        case E_OP::JOIN_COMPLETE:
            return "JOIN_COMPLETE";
        case E_OP::JOIN_ROOM_FAILED:
            return "JOIN_ROOM_FAILED";
        case E_OP::LEFT_ROOM:
            return "LEFT_ROOM";
        case E_OP::PLAYER_ENTERED:
            return "PLAYER_ENTERED";
        case E_OP::PLAYER_LEFT:
            return "PLAYER_LEFT";
        case E_OP::MASTER_SWITCHED:
            return "MASTER_SWITCHED";
        case E_OP::ROOM_PROPERTIES_CHANGED:
            return "ROOM_PROPERTIES_CHANGED";
        case E_OP::PLAYER_PROPERTIES_CHANGED:
            return "PLAYER_PROPERTIES_CHANGED";
        case E_OP::ROOM_FLAGS_CHANGED:
            return "ROOM_FLAGS_CHANGED";
        case E_OP::EVENT:
            return "EVENT";
        case E_OP::OBJECT_INSTANTIATED:
            return "OBJECT_INSTANTIATED";
        case E_OP::OBJECT_DESTROYED:
            return "OBJECT_DESTROYED";
        case E_OP::REMOTE_CALL_RECEIVED:
            return "REMOTE_CALL_RECEIVED";
        case E_OP::OPERATION_REFUSED:
            return "OPERATION_REFUSED";
        case E_OP::DISCONNECT_NOTICE:
            return "DISCONNECT_NOTICE";
    }
    // A number without an enumerator still gets a distinct text; if 63 were unassigned, it would
    // give OP_63.
    return "OP_" + std::to_string(static_cast<int>(op));
}

// Gives the enumerator's own name as text, so renaming a cause means changing its string here too.
std::string NameOf(platform::wire::E_DISCONNECT_CAUSE cause) {
    using platform::wire::E_DISCONNECT_CAUSE;
    switch (cause) {
        case E_DISCONNECT_CAUSE::NONE:
            return "NONE";
        case E_DISCONNECT_CAUSE::DISCONNECT_BY_CLIENT:
            return "DISCONNECT_BY_CLIENT";
        case E_DISCONNECT_CAUSE::SERVER_SHUTDOWN:
            return "SERVER_SHUTDOWN";
        case E_DISCONNECT_CAUSE::CLIENT_TIMEOUT:
            return "CLIENT_TIMEOUT";
        case E_DISCONNECT_CAUSE::SERVER_TIMEOUT:
            return "SERVER_TIMEOUT";
        case E_DISCONNECT_CAUSE::PROTOCOL_ERROR:
            return "PROTOCOL_ERROR";
        case E_DISCONNECT_CAUSE::INVALID_APPLICATION:
            return "INVALID_APPLICATION";
        case E_DISCONNECT_CAUSE::VERSION_MISMATCH:
            return "VERSION_MISMATCH";
        case E_DISCONNECT_CAUSE::INVALID_NICKNAME:
            return "INVALID_NICKNAME";
        case E_DISCONNECT_CAUSE::SERVER_FULL:
            return "SERVER_FULL";
        case E_DISCONNECT_CAUSE::RATE_LIMITED:
            return "RATE_LIMITED";
        case E_DISCONNECT_CAUSE::CONNECT_FAILED:
            return "CONNECT_FAILED";
        case E_DISCONNECT_CAUSE::CONNECTION_LOST:
            return "CONNECTION_LOST";
        case E_DISCONNECT_CAUSE::SLOW_CONNECTION:
            return "SLOW_CONNECTION";
        case E_DISCONNECT_CAUSE::SERVER_BUSY:
            return "SERVER_BUSY";
        case E_DISCONNECT_CAUSE::NUM:
            return "NUM";
    }
    // Unlike operations, unknown causes lose their number: any value outside the enum reads the
    // same as NUM.
    return "NUM";
}

// Works like the overload for disconnect causes. SERVER_BUSY exists in both enums and gives the
// same text, so the string alone does not tell which kind of error it was.
std::string NameOf(platform::wire::E_ROOM_ERROR error) {
    using platform::wire::E_ROOM_ERROR;
    switch (error) {
        case E_ROOM_ERROR::NONE:
            return "NONE";
        case E_ROOM_ERROR::ROOM_NOT_FOUND:
            return "ROOM_NOT_FOUND";
        case E_ROOM_ERROR::ROOM_FULL:
            return "ROOM_FULL";
        case E_ROOM_ERROR::ROOM_CLOSED:
            return "ROOM_CLOSED";
        case E_ROOM_ERROR::ROOM_EXISTS:
            return "ROOM_EXISTS";
        case E_ROOM_ERROR::INVALID_NAME:
            return "INVALID_NAME";
        case E_ROOM_ERROR::TOO_MANY_ROOMS:
            return "TOO_MANY_ROOMS";
        case E_ROOM_ERROR::INVALID_OPTIONS:
            return "INVALID_OPTIONS";
        case E_ROOM_ERROR::NOT_ALLOWED_NOW:
            return "NOT_ALLOWED_NOW";
        case E_ROOM_ERROR::SERVER_BUSY:
            return "SERVER_BUSY";
        case E_ROOM_ERROR::NUM:
            return "NUM";
    }
    // Also keeps the function from running off its end when a number from outside has been cast to
    // the enum.
    return "NUM";
}
