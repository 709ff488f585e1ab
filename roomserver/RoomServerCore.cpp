/*
 * Holds the connections, rooms and lobby membership, and turns decoded frames into replies and
 * broadcasts sent through the peers. The transport calls OnConnect first and passes the id it
 * returns to the later calls. Work that adds or removes a connection or a room holds m_Mutex
 * exclusively, while pings, accepted greetings, lobby changes and room-local operations share it.
 * Handle picks the handler by operation, and a departure runs through Forget and ExitRoom, which
 * give back what was charged to the memory budget.
 */
#include "RoomServerCore.h"

#include <algorithm>

#include "FrameValues.h"
#include "TextRules.h"
#include "platform/core/Random.h"
#include "platform/wire/Codec.h"

namespace roomserver {

using platform::wire::Codec;
using platform::wire::E_DIRECTION;
using platform::wire::E_ROOM_INFO_KEY;
using platform::wire::Hashtable;
using platform::wire::Value;

namespace {

// The tick runs at least this often, so a longer gap between beats is a stall.
constexpr auto kStallThreshold = std::chrono::seconds(1);
// Refusals a connection may have logged: a steady trickle, and a burst.
constexpr double kLogLinesPerSecond = 1.0;
// Tokens a connection's log bucket can hold, so a quiet client cannot save up more than this.
constexpr double kLogLineBurst = 10.0;

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

}  // namespace

// m_Budget converts megabytes to bytes: 64 becomes 67108864. JOINED_LOBBY has no arguments, so it
// is encoded once here and the same constant buffer serves every lobby join.
RoomServerCore::RoomServerCore(ServerConfig config, ServerLog& log)
    : m_Config(std::move(config)),
      m_Log(log),
      m_Budget(m_Config.m_nMemoryBudgetMb * 1024 * 1024),
      m_Stalls(kStallThreshold),
      m_JoinedLobby(std::make_shared<const platform::wire::Bytes>(
          Codec::EncodeFrame(Frame{E_OP::JOINED_LOBBY, {}}).value_or(platform::wire::Bytes{}))) {}

// Must match what has been charged with AddState for this room, because EraseRoom and Shutdown
// give back exactly this sum. The fixed ROOM_BYTES are counted apart.
std::size_t RoomServerCore::Room::StateBytes() const {
    std::size_t n = m_nPropertyBytes;
    for (const auto& [actor, m] : m_Members) {
        n += m.m_nPropertyBytes;
    }
    for (const auto& [objectId, o] : m_Objects) {
        n += o.m_nBytes;
    }
    return n;
}

// Returns the new connection's id, or 0 when it was refused and the peer closed. Handshakes under
// way count as connections: with a limit of 100, 95 open and 5 pending refuse the newcomer, while
// 95 and 4 let it in.
uint64_t RoomServerCore::OnConnect(std::shared_ptr<IPeer> peer, const std::string& remote,
                                   Clock::time_point now, std::size_t pendingHandshakes) {
    std::unique_lock lock(m_Mutex);
    // The entry points that carry a time beat here too, so a long gap between beats means the
    // whole server stood still, not one client.
    m_Stalls.Beat(now);
    std::optional<E_DISCONNECT_CAUSE> refusal;
    // Tested first: after Shutdown has emptied the maps, a late connection would otherwise be
    // added and nobody would close it.
    if (m_bShutdown) {
        refusal = E_DISCONNECT_CAUSE::SERVER_SHUTDOWN;
    } else if (m_Connections.size() + pendingHandshakes >= m_Config.m_nMaxConnections) {
        refusal = E_DISCONNECT_CAUSE::SERVER_FULL;
    } else if (m_Budget.Tight()) {
        refusal = E_DISCONNECT_CAUSE::SERVER_BUSY;
    }
    if (refusal) {
        const std::string why = *refusal == E_DISCONNECT_CAUSE::SERVER_BUSY
                                    ? "refused: the server is at its memory budget"
                                    : "refused";
        // The refused peer has no entry in m_Connections, so SendTo could not find it; the notice
        // is encoded and sent directly, ahead of the close.
        Frame notice{E_OP::DISCONNECT_NOTICE, {Byte(static_cast<uint8_t>(*refusal)), Str(why)}};
        if (auto bytes = Codec::EncodeFrame(notice)) {
            peer->Send(std::make_shared<const platform::wire::Bytes>(std::move(*bytes)));
        }
        peer->Close(*refusal);
        Refused(*refusal);
        m_Log.Info("connection refused from " + remote + ": " + NameOf(*refusal));
        return 0;
    }
    // Ids only count upwards, so a late call for a closed connection cannot hit a newer one.
    const uint64_t id = m_nNextConnection++;
    Connection& c = m_Connections[id];
    c.m_Peer = std::move(peer);
    c.m_strRemote = remote;
    // Counts as heard from now; with an unset time the next timeout check could take the newcomer
    // for silent.
    c.SetLastSeen(now);
    c.m_Frames = TokenBucket(m_Config.m_fRateBurst, now);
    c.m_Bytes = TokenBucket(m_Config.m_fInboundBytesBurst, now);
    c.m_LogLines = TokenBucket(kLogLineBurst, now);
    m_nConnectionCount = m_Connections.size();
    // Given back by Forget, or for all connections at once by Shutdown.
    m_Budget.AddFixed(static_cast<std::ptrdiff_t>(MemoryBudget::CONNECTION_BYTES));
    m_Log.Info("connection " + std::to_string(id) + " opened from " + remote);
    return id;
}

// Tries the shared lock first, so rooms run side by side, and takes the exclusive lock only for
// what changes the maps or closes a connection. A frame for an unknown id is dropped, because the
// server may have closed the connection while the frame was on its way.
void RoomServerCore::OnFrame(uint64_t id, std::span<const uint8_t> bytes, Clock::time_point now) {
    m_Stalls.Beat(now);
    // Decoding needs no shared state: keep it outside the lock.
    const auto decoded = Codec::DecodeFrame(bytes, E_DIRECTION::TO_SERVER, m_Config.m_Limits);
    const double cost = CostOf(decoded.m_Frame);
    if (decoded.m_Frame && decoded.m_Frame->m_eOp == E_OP::JOIN_LOBBY) {
        // Assembling the list takes the lobby's own lock only; under the state lock below the
        // pages are then usually ready.
        m_LobbyList.AllPages();
    }
    bool allowed = false;
    {
        std::shared_lock shared(m_Mutex);
        auto it = m_Connections.find(id);
        if (it == m_Connections.end()) {
            return;
        }
        // Only this connection's own transport strand calls OnFrame for it, so its clock and
        // tokens may change under the shared lock.
        Connection& c = it->second;
        ++m_nFramesIn;
        c.SetLastSeen(now);
        // The only charge for this frame: the result is kept for the exclusive part below, which
        // must not take tokens a second time.
        allowed = Charge(c, cost, bytes.size(), now);
        // Handle closes a connection that sends anything before HELLO, and closing needs the
        // exclusive lock, so only greeted connections take this short way.
        if (allowed && decoded.m_Frame && c.m_bGreeted) {
            if (decoded.m_Frame->m_eOp == E_OP::PING) {
                SendTo(id, Frame{E_OP::PONG, {}});
                return;
            }
            if (IsSharedLockOperation(decoded.m_Frame->m_eOp)) {
                Handle(id, c, *decoded.m_Frame);
                return;
            }
        }
        // A greeting that is accepted changes only its connection; a refused one closes it,
        // which takes the exclusive lock below.
        if (allowed && decoded.m_Frame && !c.m_bGreeted && decoded.m_Frame->m_eOp == E_OP::HELLO &&
            !HelloRefusal(*decoded.m_Frame)) {
            Greet(id, c, *decoded.m_Frame);
            return;
        }
    }
    // The shared lock cannot be upgraded, so it was released first. Another thread may have
    // removed the connection in between, which is why it is looked up again.
    std::unique_lock lock(m_Mutex);
    auto it = m_Connections.find(id);
    if (it == m_Connections.end()) {
        return;
    }
    // The rate limit is judged before the decoding error: a client that floods with garbage is
    // closed as RATE_LIMITED and not counted as a protocol error.
    if (!allowed) {
        Kick(id, E_DISCONNECT_CAUSE::RATE_LIMITED, "too many frames");
    } else if (!decoded.m_Frame) {
        ++m_nProtocolErrors;
        Kick(id, E_DISCONNECT_CAUSE::PROTOCOL_ERROR, decoded.m_strError);
    } else {
        Handle(id, it->second, *decoded.m_Frame);
    }
}

// An operation may be listed here only if its handler neither adds nor removes a connection or a
// room. The two lobby operations qualify because they change just their own connection and the
// list, which has its own lock.
bool RoomServerCore::IsSharedLockOperation(E_OP op) {
    return IsRoomLocal(op) || op == E_OP::JOIN_LOBBY || op == E_OP::LEAVE_LOBBY;
}

bool RoomServerCore::IsRoomLocal(E_OP op) {
    switch (op) {
        case E_OP::SET_ROOM_PROPERTIES:
        case E_OP::SET_PLAYER_PROPERTIES:
        case E_OP::SET_ROOM_FLAGS:
        case E_OP::RAISE_EVENT:
        case E_OP::INSTANTIATE:
        case E_OP::DESTROY_OBJECT:
        case E_OP::REMOTE_CALL:
            return true;
        // An operation not listed above falls back to the exclusive lock, which is slower but
        // needs no further thought about sharing.
        default:
            return false;
    }
}

// A control frame counts as a sign of life and costs one frame token plus its bytes, like a small
// message, so it cannot be used to get around the limits.
void RoomServerCore::OnControlFrame(uint64_t id, std::size_t bytes, Clock::time_point now) {
    m_Stalls.Beat(now);
    {
        std::shared_lock shared(m_Mutex);
        auto it = m_Connections.find(id);
        if (it == m_Connections.end()) {
            return;
        }
        it->second.SetLastSeen(now);
        if (Charge(it->second, 1.0, bytes, now)) {
            return;
        }
    }
    // Kick looks the id up itself, so it does no harm if the connection went away between the two
    // locks.
    std::unique_lock lock(m_Mutex);
    Kick(id, E_DISCONNECT_CAUSE::RATE_LIMITED, "too many control frames");
}

void RoomServerCore::OnDisconnected(uint64_t id) {
    {
        // Usually the server closed it and forgot it already.
        std::shared_lock shared(m_Mutex);
        if (m_Connections.count(id) == 0) {
            return;
        }
    }
    std::unique_lock lock(m_Mutex);
    // Looked up again, since another thread may have forgotten the connection between the two
    // locks.
    auto it = m_Connections.find(id);
    if (it == m_Connections.end()) {
        return;
    }
    m_Log.Info("connection " + std::to_string(id) + " lost");
    Forget(it);
}

// For a close decided outside the core: the cause is recorded as in Kick, but no notice is sent
// and the peer is not told to close.
void RoomServerCore::OnDropped(uint64_t id, E_DISCONNECT_CAUSE cause, const std::string& why) {
    std::unique_lock lock(m_Mutex);
    auto it = m_Connections.find(id);
    if (it == m_Connections.end()) {
        return;
    }
    Refused(cause);
    m_Log.Info("connection " + std::to_string(id) + " closed: " + NameOf(cause) + " (" + why + ")");
    Forget(it);
}

// Needs the exclusive lock, and leaves the iterator and references to the connection invalid. The
// room is left first because its member entry holds a plain pointer to the peer that this
// connection keeps alive.
void RoomServerCore::Forget(std::unordered_map<uint64_t, Connection>::iterator it) {
    ExitRoom(it->second);
    if (it->second.m_bInLobby) {
        m_LobbyList.Leave(it->first);
    }
    m_Connections.erase(it);
    m_nConnectionCount = m_Connections.size();
    m_Budget.AddFixed(-static_cast<std::ptrdiff_t>(MemoryBudget::CONNECTION_BYTES));
}

// With a limit of 10 s, a client last heard at 0 s and a stall that ended at 8 s, the silence at
// 12 s is 4 s and the client stays.
void RoomServerCore::CheckTimeouts(Clock::time_point now) {
    m_Stalls.Beat(now);
    const auto limit = std::chrono::milliseconds(m_Config.m_nClientTimeoutMs);
    // While the server stood still nobody could be heard: silence counts from the stall's end.
    const auto silentSince = [&](const Connection& c) {
        return std::max(c.LastSeen(), m_Stalls.LastStallEnd());
    };
    std::vector<uint64_t> silent;
    {
        // Usually nobody is silent: look with the shared lock, so the rooms keep running.
        std::shared_lock shared(m_Mutex);
        for (const auto& [id, c] : m_Connections) {
            if (now - silentSince(c) > limit) {
                // Ids rather than iterators, because the map may change before the exclusive lock
                // is taken.
                silent.push_back(id);
            }
        }
    }
    if (silent.empty()) {
        return;
    }
    std::unique_lock lock(m_Mutex);
    for (uint64_t id : silent) {
        auto it = m_Connections.find(id);
        // Judged again under the exclusive lock: a frame may have arrived since the first look,
        // and then the client stays.
        if (it != m_Connections.end() && now - silentSince(it->second) > limit) {
            Kick(id, E_DISCONNECT_CAUSE::SERVER_TIMEOUT, "silent for too long");
        }
    }
}

// Does not close the connections one by one through Kick, which would send the others a
// PLAYER_LEFT for each. One encoded notice is shared by all instead, and the maps are emptied
// together.
void RoomServerCore::Shutdown() {
    std::unique_lock lock(m_Mutex);
    m_bShutdown = true;
    Frame notice{E_OP::DISCONNECT_NOTICE,
                 {Byte(static_cast<uint8_t>(E_DISCONNECT_CAUSE::SERVER_SHUTDOWN)),
                  Str("server shutting down")}};
    const auto bytes = Codec::EncodeFrame(notice);
    const auto shared = std::make_shared<const platform::wire::Bytes>(*bytes);
    for (auto& [id, c] : m_Connections) {
        c.m_Peer->Send(shared);
        c.m_Peer->Close(E_DISCONNECT_CAUSE::SERVER_SHUTDOWN);
        m_Log.Info("connection " + std::to_string(id) + " closed: SERVER_SHUTDOWN");
    }
    // The budget is settled before the maps are cleared, since the amounts come from the rooms and
    // from the number of connections.
    for (auto& [name, room] : m_Rooms) {
        m_Budget.AddState(-static_cast<std::ptrdiff_t>(room.StateBytes()));
        m_Budget.AddFixed(-static_cast<std::ptrdiff_t>(MemoryBudget::ROOM_BYTES));
    }
    m_Budget.AddFixed(
        -static_cast<std::ptrdiff_t>(m_Connections.size() * MemoryBudget::CONNECTION_BYTES));
    // Connections point to rooms and members point to peers, so both maps go under the same
    // exclusive lock and nobody sees one without the other.
    m_Connections.clear();
    m_Rooms.clear();
    m_LobbyList.Clear();
    m_nConnectionCount = 0;
}

// The lock protects the size of m_Rooms. The counters are read one after another while other
// threads may add to them, so the figures need not belong to exactly the same moment.
ServerStats RoomServerCore::Stats() const {
    std::shared_lock lock(m_Mutex);
    ServerStats s;
    s.m_nConnections = m_nConnectionCount;
    s.m_nRooms = m_Rooms.size();
    s.m_nFramesIn = m_nFramesIn.load();
    s.m_nFramesOut = m_nFramesOut.load();
    s.m_nProtocolErrors = m_nProtocolErrors.load();
    s.m_nQueuedBytes = m_Budget.Queued();
    s.m_nMemoryUsed = m_Budget.Used();
    s.m_nMemoryPeak = m_Budget.Peak();
    s.m_nMemoryLimit = m_Budget.Limit();
    s.m_nDroppedLogLines = m_Log.Dropped();
    s.m_nRefusedOperations = m_nRefusedOperations.load();
    for (std::size_t i = 0; i < s.m_Closes.size(); ++i) {
        s.m_Closes[i] = m_Closes[i].load();
    }
    for (std::size_t i = 0; i < s.m_RoomErrors.size(); ++i) {
        s.m_RoomErrors[i] = m_RoomErrors[i].load();
    }
    return s;
}

// With a burst of 40, a lobby of 3 pages costs 4 and one of 100 pages costs 20 instead of 101. A
// frame that could not be decoded costs 1.
double RoomServerCore::CostOf(const std::optional<Frame>& frame) const {
    if (!frame || frame->m_eOp != E_OP::JOIN_LOBBY) {
        return 1.0;
    }
    // Joining the lobby sends the whole list: it costs a frame per page, though never more
    // than half a bucket, so that an honest client can still join the lobby and go on at once.
    return std::min(m_Config.m_fRateBurst / 2, 1.0 + static_cast<double>(m_LobbyList.PageCount()));
}

// Both buckets are charged even when the first refuses: the results are stored before they are
// combined, so && cannot skip the second Take.
bool RoomServerCore::Charge(Connection& c, double cost, std::size_t bytes, Clock::time_point now) {
    const bool frames = c.m_Frames.Take(cost, m_Config.m_fRateMessagesPerSecond,
                                        m_Config.m_fRateBurst, now, m_Stalls);
    const bool inbound = c.m_Bytes.Take(
        static_cast<double>(
            std::min<std::size_t>(bytes, static_cast<std::size_t>(m_Config.m_fInboundBytesBurst))),
        m_Config.m_fInboundBytesPerSecond, m_Config.m_fInboundBytesBurst, now, m_Stalls);
    return frames && inbound;
}

// The caller holds m_Mutex, exclusively unless IsSharedLockOperation accepts the operation. Kick
// destroys the connection, so nothing may touch c after it, hence the immediate returns.
void RoomServerCore::Handle(uint64_t id, Connection& c, const Frame& frame) {
    if (!c.m_bGreeted && frame.m_eOp != E_OP::HELLO) {
        ++m_nProtocolErrors;
        Kick(id, E_DISCONNECT_CAUSE::PROTOCOL_ERROR, NameOf(frame.m_eOp) + " before HELLO");
        return;
    }
    switch (frame.m_eOp) {
        case E_OP::HELLO:
            HandleHello(id, c, frame);
            return;
        case E_OP::PING:
            SendTo(id, Frame{E_OP::PONG, {}});
            return;
        case E_OP::BYE:
            Kick(id, E_DISCONNECT_CAUSE::DISCONNECT_BY_CLIENT, "client said bye");
            return;
        case E_OP::JOIN_LOBBY:
            // A connection is in the lobby or in a room, not both. A repeated JOIN_LOBBY is
            // ignored without an answer, as is a LEAVE_LOBBY outside the lobby.
            if (c.m_pRoom != nullptr) {
                Refuse(id, frame, "in a room");
            } else if (!c.m_bInLobby) {
                EnterLobby(id, c);
            }
            return;
        case E_OP::LEAVE_LOBBY:
            if (c.m_bInLobby) {
                ExitLobby(id, c, true);
            }
            return;
        case E_OP::CREATE_ROOM:
            HandleCreate(id, c, frame);
            return;
        case E_OP::JOIN_ROOM:
            HandleJoin(id, c, frame);
            return;
        case E_OP::LEAVE_ROOM:
            if (c.m_pRoom == nullptr) {
                Refuse(id, frame, "in no room");
                return;
            }
            // The leaver is out of the member list before the broadcasts go out, so it gets
            // LEFT_ROOM but not its own PLAYER_LEFT.
            ExitRoom(c);
            SendTo(id, Frame{E_OP::LEFT_ROOM, {}});
            return;
        case E_OP::SET_ROOM_PROPERTIES:
            HandleRoomProperties(id, c, frame);
            return;
        case E_OP::SET_PLAYER_PROPERTIES:
            HandlePlayerProperties(id, c, frame);
            return;
        case E_OP::SET_ROOM_FLAGS:
            HandleRoomFlags(id, c, frame);
            return;
        case E_OP::RAISE_EVENT:
            HandleEvent(id, c, frame);
            return;
        case E_OP::INSTANTIATE:
            HandleInstantiate(id, c, frame);
            return;
        case E_OP::DESTROY_OBJECT:
            HandleDestroy(id, c, frame);
            return;
        case E_OP::REMOTE_CALL:
            HandleRemoteCall(id, c, frame);
            return;
        default:
            // The decoder only lets client operations through, so this is a missing case.
            ++m_nProtocolErrors;
            Kick(id, E_DISCONNECT_CAUSE::PROTOCOL_ERROR, "unhandled " + NameOf(frame.m_eOp));
            return;
    }
}

// OnFrame greets an acceptable first HELLO under the shared lock; repeated and refused ones come
// here, where closing is allowed.
void RoomServerCore::HandleHello(uint64_t id, Connection& c, const Frame& frame) {
    if (c.m_bGreeted) {
        ++m_nProtocolErrors;
        Kick(id, E_DISCONNECT_CAUSE::PROTOCOL_ERROR, "second HELLO");
        return;
    }
    if (const auto refusal = HelloRefusal(frame)) {
        Kick(id, refusal->first, refusal->second);
        return;
    }
    Greet(id, c, frame);
}

// Returns nothing when the greeting is acceptable. It reads only the frame and the configuration,
// so OnFrame can ask before it chooses a lock. The arguments are used without a check, so the
// decoder must have verified their number and types.
std::optional<std::pair<platform::wire::E_DISCONNECT_CAUSE, std::string>>
RoomServerCore::HelloRefusal(const Frame& frame) const {
    const uint8_t protocol = *frame.m_Args[0].Get<uint8_t>();
    const std::string& appId = *frame.m_Args[1].Get<std::string>();
    const std::string& version = *frame.m_Args[2].Get<std::string>();
    const std::string& nickname = *frame.m_Args[3].Get<std::string>();
    // The application is checked before the version, so a client of another application is told
    // that, whatever its version.
    if (appId != m_Config.m_strAppId) {
        // The client's text is cut to 64 bytes, as is the version below, because it goes into both
        // the log and the notice.
        return std::pair{E_DISCONNECT_CAUSE::INVALID_APPLICATION,
                         "unknown application " + Quote(appId.substr(0, 64))};
    }
    if (protocol != platform::wire::Protocol::VERSION || version != m_Config.m_strAppVersion) {
        return std::pair{E_DISCONNECT_CAUSE::VERSION_MISMATCH,
                         "version " + Quote(version.substr(0, 64)) + " (server runs " +
                             Quote(m_Config.m_strAppVersion) + ")"};
    }
    if (!TextRules::ValidName(nickname, m_Config.m_nMaxNicknameBytes, true)) {
        return std::pair{E_DISCONNECT_CAUSE::INVALID_NICKNAME,
                         std::string("nickname not accepted")};
    }
    return std::nullopt;
}

// Changes the connection only: the exclusive lock is not needed.
void RoomServerCore::Greet(uint64_t id, Connection& c, const Frame& frame) {
    const std::string& nickname = *frame.m_Args[3].Get<std::string>();
    c.m_bGreeted = true;
    c.m_strNickname = nickname;
    m_Log.Info("connection " + std::to_string(id) + " greeted as " + Quote(nickname));
    // The mask keeps the low 31 bits so the number is never negative on the wire: id 2147483649 is
    // sent as 1. Inside the server the full id is used.
    SendTo(id, Frame{E_OP::WELCOME, {Int(static_cast<int32_t>(id & 0x7fffffff))}});
}

// Needs the exclusive lock, as it adds to m_Rooms. The checks that can fail come before the first
// change, so a refusal has nothing to undo.
void RoomServerCore::HandleCreate(uint64_t id, Connection& c, const Frame& frame) {
    std::string name = *frame.m_Args[0].Get<std::string>();
    const uint8_t maxPlayers = *frame.m_Args[1].Get<uint8_t>();
    auto fail = [&](E_ROOM_ERROR error, const std::string& text) {
        FailRoom(id, E_OP::CREATE_ROOM_FAILED, error, text);
    };
    if (c.m_pRoom != nullptr) {
        fail(E_ROOM_ERROR::NOT_ALLOWED_NOW, "already in a room");
        return;
    }
    if (!TextRules::ValidName(name, m_Config.m_nMaxRoomNameBytes, true)) {
        fail(E_ROOM_ERROR::INVALID_NAME, "room name not accepted");
        return;
    }
    // With a limit of 8, both 0 and 9 are refused.
    if (maxPlayers < 1 || maxPlayers > m_Config.m_nMaxPlayersPerRoom) {
        fail(E_ROOM_ERROR::INVALID_OPTIONS, "max players out of range");
        return;
    }
    if (m_Rooms.size() >= m_Config.m_nMaxRooms) {
        fail(E_ROOM_ERROR::TOO_MANY_ROOMS, "too many rooms");
        return;
    }
    if (m_Budget.Tight()) {
        fail(E_ROOM_ERROR::SERVER_BUSY, "the server is at its memory budget");
        return;
    }
    // Filled in before the duplicate check; the client learns the chosen name from CREATED_ROOM.
    if (name.empty()) {
        name = UniqueRoomName();
    }
    if (m_Rooms.count(name) != 0) {
        fail(E_ROOM_ERROR::ROOM_EXISTS, "a room of that name exists");
        return;
    }
    // Creates the entry. Connections keep a pointer to this Room, so m_Rooms must not move its
    // elements when others are added or removed.
    Room& room = m_Rooms[name];
    room.m_strName = name;
    room.m_nMaxPlayers = maxPlayers;
    room.m_bOpen = *frame.m_Args[2].Get<bool>();
    room.m_bVisible = *frame.m_Args[3].Get<bool>();
    // Actors and objects have separate counters, so the same number may stand for a player and for
    // an object.
    room.m_Actors = IdCounter(m_Config.m_nLastId);
    room.m_ObjectIds = IdCounter(m_Config.m_nLastId);
    m_Budget.AddFixed(static_cast<std::ptrdiff_t>(MemoryBudget::ROOM_BYTES));
    m_Log.Info("room " + Quote(name) + " created by connection " + std::to_string(id));
    // Sent before EnterRoom, so the creator sees CREATED_ROOM ahead of JOINED_ROOM.
    SendTo(id, Frame{E_OP::CREATED_ROOM, {Str(name)}});
    EnterRoom(id, c, room);
}

// Nothing is changed until the checks have passed. Their order decides which error is reported: a
// room that is both closed and full answers ROOM_CLOSED.
void RoomServerCore::HandleJoin(uint64_t id, Connection& c, const Frame& frame) {
    const std::string& name = *frame.m_Args[0].Get<std::string>();
    auto fail = [&](E_ROOM_ERROR error, const std::string& text) {
        FailRoom(id, E_OP::JOIN_ROOM_FAILED, error, text);
    };
    if (c.m_pRoom != nullptr) {
        fail(E_ROOM_ERROR::NOT_ALLOWED_NOW, "already in a room");
        return;
    }
    auto it = m_Rooms.find(name);
    if (it == m_Rooms.end()) {
        fail(E_ROOM_ERROR::ROOM_NOT_FOUND, "no such room");
        return;
    }
    Room& room = it->second;
    if (!room.m_bOpen) {
        fail(E_ROOM_ERROR::ROOM_CLOSED, "the room is closed");
        return;
    }
    if (room.m_Members.size() >= room.m_nMaxPlayers) {
        fail(E_ROOM_ERROR::ROOM_FULL, "the room is full");
        return;
    }
    // Numbers are not given back when players leave, so a room with free places can still run out
    // of them. EnterRoom relies on this test.
    if (room.m_Actors.Exhausted()) {
        fail(E_ROOM_ERROR::ROOM_FULL, "the room has handed out every actor number");
        return;
    }
    if (m_Budget.Tight()) {
        fail(E_ROOM_ERROR::SERVER_BUSY, "the server is at its memory budget");
        return;
    }
    EnterRoom(id, c, room);
}

// Needs the exclusive lock, and the connection is gone afterwards. An unknown id is ignored.
void RoomServerCore::Kick(uint64_t id, E_DISCONNECT_CAUSE cause, const std::string& why) {
    auto it = m_Connections.find(id);
    if (it == m_Connections.end()) {
        return;
    }
    Connection& c = it->second;
    Refused(cause);
    m_Log.Info("connection " + std::to_string(id) + " closed: " + NameOf(cause) + " (" + why + ")");
    // The notice must precede the close so that it is queued in time, and both must precede
    // Forget, after which SendTo would no longer find the connection.
    SendTo(id, Frame{E_OP::DISCONNECT_NOTICE, {Byte(static_cast<uint8_t>(cause)), Str(why)}});
    c.m_Peer->Close(cause);
    Forget(it);
}

// Turns down one operation and leaves the connection open. The client gets OPERATION_REFUSED each
// time; only the log line is limited.
void RoomServerCore::Refuse(uint64_t id, const Frame& frame, const std::string& reason) {
    ++m_nRefusedOperations;
    auto it = m_Connections.find(id);
    if (it == m_Connections.end()) {
        return;
    }
    // A client can have every frame refused: its share of the log is bounded. Refusals run
    // under the shared lock too, but only on the connection's own strand, like its tokens.
    Connection& c = it->second;
    if (c.m_LogLines.Take(1.0, kLogLinesPerSecond, kLogLineBurst, Clock::now(), m_Stalls)) {
        std::string line =
            "connection " + std::to_string(id) + ": " + NameOf(frame.m_eOp) + " refused: " + reason;
        // After three refusals without a token, the next one that gets a token logs "(and 3
        // refusals not logged)" and the count starts again.
        if (c.m_nUnlogged > 0) {
            line += " (and " + std::to_string(c.m_nUnlogged) + " refusals not logged)";
            c.m_nUnlogged = 0;
        }
        m_Log.Info(line);
    } else {
        ++c.m_nUnlogged;
    }
    SendTo(id,
           Frame{E_OP::OPERATION_REFUSED, {Byte(static_cast<uint8_t>(frame.m_eOp)), Str(reason)}});
}

// The error's numeric value is the index, the same one the metrics turn back into a name. These
// failures are counted apart from the refused operations.
void RoomServerCore::FailRoom(uint64_t id, E_OP op, E_ROOM_ERROR error, const std::string& text) {
    ++m_RoomErrors[static_cast<std::size_t>(error)];
    SendTo(id, Frame{op, {Byte(static_cast<uint8_t>(error)), Str(text)}});
}

// Runs under the shared lock: the lobby's own lock orders the pages and the updates that follow.
void RoomServerCore::EnterLobby(uint64_t id, Connection& c) {
    c.m_bInLobby = true;
    // Join's result goes into the count of frames sent, because the list sends to the peer itself
    // and bypasses SendTo.
    m_nFramesOut += m_LobbyList.Join(id, c.m_Peer, m_JoinedLobby);
}

// notify is for a client that stays connected and must learn that it left; Forget leaves the list
// directly, since its connection is going away.
void RoomServerCore::ExitLobby(uint64_t id, Connection& c, bool notify) {
    c.m_bInLobby = false;
    m_LobbyList.Leave(id);
    if (notify) {
        SendTo(id, Frame{E_OP::LEFT_LOBBY, {}});
    }
}

// Needs the exclusive lock and a room with a free place and a number left. The newcomer gets
// JOINED_ROOM, one PLAYER_INFO per member, JOIN_COMPLETE and then the existing objects; the others
// get only PLAYER_ENTERED.
void RoomServerCore::EnterRoom(uint64_t id, Connection& c, Room& room) {
    if (c.m_bInLobby) {
        ExitLobby(id, c, true);
    }
    // The joins check that a number is left.
    const int32_t actor = room.m_Actors.Next().value_or(0);
    // Holds a plain pointer to the peer, which saves a lookup per broadcast. It is valid while the
    // connection exists, so the member must be removed before the connection is.
    room.m_Members[actor] = Member{id, c.m_Peer.get(), c.m_strNickname, {}, 0};
    // 0 means no master, so the first to enter becomes it. This has to happen before JOINED_ROOM,
    // which carries the master's number.
    if (room.m_nMaster == 0) {
        room.m_nMaster = actor;
    }
    c.m_pRoom = &room;
    c.m_nActor = actor;
    SendTo(id,
           Frame{E_OP::JOINED_ROOM,
                 {Str(room.m_strName), Int(actor), Int(room.m_nMaster), Byte(room.m_nMaxPlayers),
                  Value(room.m_bOpen), Value(room.m_bVisible), Value(room.m_Properties)}});
    // The newcomer is already among the members, so it receives its own entry too.
    for (const auto& [a, m] : room.m_Members) {
        SendTo(id, Frame{E_OP::PLAYER_INFO, {Int(a), Str(m.m_strNickname), Value(m.m_Properties)}});
    }
    SendTo(id, Frame{E_OP::JOIN_COMPLETE, {}});
    for (const auto& [objectId, o] : room.m_Objects) {
        SendTo(id, Frame{E_OP::OBJECT_INSTANTIATED,
                         {Int(objectId), Int(o.m_nOwner), Str(o.m_strTemplate), o.m_Data}});
    }
    // The newcomer starts without properties, hence the empty table; it is left out because it has
    // just had the full list.
    Broadcast(room,
              Frame{E_OP::PLAYER_ENTERED, {Int(actor), Str(c.m_strNickname), Value(Hashtable{})}},
              actor);
    NotifyLobby(room, false);
}

// Detaches the connection first, so a second call finds no room and does nothing. For those who
// stay the order is the leaver's objects, PLAYER_LEFT and then, if needed, MASTER_SWITCHED.
void RoomServerCore::ExitRoom(Connection& c) {
    Room* room = RoomOf(c);
    c.m_pRoom = nullptr;
    const int32_t actor = c.m_nActor;
    c.m_nActor = 0;
    if (room == nullptr) {
        return;
    }
    if (auto member = room->m_Members.find(actor); member != room->m_Members.end()) {
        // Given back before the member is erased. StateBytes no longer counts it afterwards, so
        // EraseRoom cannot give it back twice.
        m_Budget.AddState(-static_cast<std::ptrdiff_t>(member->second.m_nPropertyBytes));
        room->m_Members.erase(member);
    }
    if (room->m_Members.empty()) {
        m_Log.Info("room " + Quote(room->m_strName) + " removed");
        // The lobby entry is built from the room, so this must come before EraseRoom; after that
        // the pointer is dead.
        NotifyLobby(*room, true);
        EraseRoom(*room);
        return;
    }
    for (auto it = room->m_Objects.begin(); it != room->m_Objects.end();) {
        if (it->second.m_nOwner == actor) {
            Broadcast(*room, Frame{E_OP::OBJECT_DESTROYED, {Int(it->first)}});
            m_Budget.AddState(-static_cast<std::ptrdiff_t>(it->second.m_nBytes));
            // erase returns the next element, so the loop goes on without using the removed one.
            it = room->m_Objects.erase(it);
        } else {
            ++it;
        }
    }
    Broadcast(*room, Frame{E_OP::PLAYER_LEFT, {Int(actor)}});
    if (room->m_nMaster == actor) {
        // The room is not empty here, since that case returned above, so begin() is a valid
        // member.
        room->m_nMaster = room->m_Members.begin()->first;
        Broadcast(*room, Frame{E_OP::MASTER_SWITCHED, {Int(room->m_nMaster)}});
    }
    NotifyLobby(*room, false);
}

// Returns the fixed charge and whatever state is left, including objects the last player still
// owned, which ExitRoom does not remove one by one.
void RoomServerCore::EraseRoom(Room& room) {
    m_Budget.AddState(-static_cast<std::ptrdiff_t>(room.StateBytes()));
    m_Budget.AddFixed(-static_cast<std::ptrdiff_t>(MemoryBudget::ROOM_BYTES));
    // A copy, because the room's own string is destroyed during the erase that uses it as the key.
    const std::string name = room.m_strName;
    m_Rooms.erase(name);
}

// Gives names such as "room-1a2b3c4d-7": the first eight characters of a UUID and a running
// number. The loop is needed because a client may have picked that very name; the caller's
// exclusive lock keeps the answer true until the room is added.
std::string RoomServerCore::UniqueRoomName() {
    std::string name;
    do {
        name = "room-" + platform::NewUuid().substr(0, 8) + "-" + std::to_string(++m_nRoomCounter);
    } while (m_Rooms.count(name) != 0);
    return name;
}

// A frame that cannot be encoded is logged and dropped, and the connection carries on.
void RoomServerCore::SendTo(uint64_t id, const Frame& frame) {
    auto bytes = Codec::EncodeFrame(frame);
    if (!bytes) {
        m_Log.Error("cannot encode " + NameOf(frame.m_eOp));
        return;
    }
    SendEncoded(id, std::make_shared<const platform::wire::Bytes>(std::move(*bytes)));
}

// The caller must hold m_Mutex, shared at least, so the map does not change during the lookup.
void RoomServerCore::SendEncoded(uint64_t id, const SharedBytes& bytes) {
    auto it = m_Connections.find(id);
    if (it == m_Connections.end()) {
        return;
    }
    ++m_nFramesOut;
    it->second.m_Peer->Send(bytes);
}

// Encodes the frame once and gives all members the same constant buffer, so the encoding cost does
// not grow with the room.
void RoomServerCore::Broadcast(const Room& room, const Frame& frame, int32_t exceptActor) {
    auto bytes = Codec::EncodeFrame(frame);
    if (!bytes) {
        m_Log.Error("cannot encode " + NameOf(frame.m_eOp));
        return;
    }
    const auto shared = std::make_shared<const platform::wire::Bytes>(std::move(*bytes));
    uint64_t sent = 0;
    for (const auto& [actor, member] : room.m_Members) {
        if (actor != exceptActor) {
            member.m_pPeer->Send(shared);
            ++sent;
        }
    }
    // Once per frame, not per member: every thread adds to this counter.
    m_nFramesOut += sent;
}

// Goes straight to the member's peer, without the lookup by id that SendTo makes.
void RoomServerCore::SendToMember(const Member& member, const Frame& frame) {
    auto bytes = Codec::EncodeFrame(frame);
    if (!bytes) {
        m_Log.Error("cannot encode " + NameOf(frame.m_eOp));
        return;
    }
    ++m_nFramesOut;
    member.m_pPeer->Send(std::make_shared<const platform::wire::Bytes>(std::move(*bytes)));
}

// m_bListed remembers whether the lobby knows the room. When a listed room turns invisible, one
// removal is sent and the flag is cleared, so later changes return early until it is visible
// again. A room that was never listed causes no traffic, not even when it is removed.
void RoomServerCore::NotifyLobby(Room& room, bool removed) {
    const bool listed = room.m_bVisible && !removed;
    if (!listed && !room.m_bListed) {
        return;
    }
    room.m_bListed = listed;
    m_nFramesOut += m_LobbyList.Update(room.m_strName, Describe(room, !listed), !listed);
}

Hashtable RoomServerCore::Describe(const Room& room, bool removed) {
    Hashtable t;
    auto key = [](E_ROOM_INFO_KEY k) { return platform::wire::Key(static_cast<uint8_t>(k)); };
    t.Set(key(E_ROOM_INFO_KEY::NAME), Str(room.m_strName));
    // The cast loses nothing: joins stop at m_nMaxPlayers, which is itself a byte, so there are at
    // most 255 members.
    t.Set(key(E_ROOM_INFO_KEY::PLAYER_COUNT), Byte(static_cast<uint8_t>(room.m_Members.size())));
    t.Set(key(E_ROOM_INFO_KEY::MAX_PLAYERS), Byte(room.m_nMaxPlayers));
    t.Set(key(E_ROOM_INFO_KEY::OPEN), Value(room.m_bOpen));
    t.Set(key(E_ROOM_INFO_KEY::VISIBLE), Value(room.m_bVisible));
    t.Set(key(E_ROOM_INFO_KEY::REMOVED), Value(removed));
    return t;
}

}  // namespace roomserver
