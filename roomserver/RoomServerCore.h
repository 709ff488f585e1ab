#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>  // std::shared_lock, on StateMutex
#include <span>
#include <string>
#include <unordered_map>

#include "Budgets.h"
#include "LobbyList.h"
#include "Peer.h"
#include "ServerConfig.h"
#include "ServerLog.h"
#include "StateMutex.h"
#include "platform/wire/Protocol.h"

namespace roomserver {

struct ServerStats {
    using E_DISCONNECT_CAUSE = platform::wire::E_DISCONNECT_CAUSE;
    using E_ROOM_ERROR = platform::wire::E_ROOM_ERROR;

    std::size_t m_nConnections = 0;
    std::size_t m_nRooms = 0;
    uint64_t m_nFramesIn = 0;
    uint64_t m_nFramesOut = 0;
    uint64_t m_nProtocolErrors = 0;
    std::size_t m_nQueuedBytes = 0;
    std::size_t m_nMemoryUsed = 0;  // the budget's estimate
    std::size_t m_nMemoryPeak = 0;
    std::size_t m_nMemoryLimit = 0;
    uint64_t m_nDroppedLogLines = 0;
    uint64_t m_nRefusedOperations = 0;
    uint64_t m_nRefusedAtAccept = 0;  // filled in by the transport
    std::size_t m_nHandshakes = 0;    // likewise
    std::array<uint64_t, static_cast<std::size_t>(E_DISCONNECT_CAUSE::NUM)> m_Closes{};
    std::array<uint64_t, static_cast<std::size_t>(E_ROOM_ERROR::NUM)> m_RoomErrors{};

    uint64_t Closes(E_DISCONNECT_CAUSE cause) const {
        return m_Closes[static_cast<std::size_t>(cause)];
    }
};

// The room service's rules, independent of the transport: connections, the lobby, rooms,
// members, properties, events, networked objects and remote calls. The transport may call
// from any thread. Locking: what changes who is where (connect, greet, lobby, create, join,
// leave, disconnect, timeouts) takes the state lock exclusively; what happens inside one room
// (properties, flags, events, objects, remote calls) takes it shared plus that room's own
// lock, so rooms run in parallel. Greeting and joining or leaving the lobby change only the
// connection itself and the lobby, which has a lock of its own: they take the state lock
// shared too, so clients that come and go through the lobby do not stop the rooms. Frames are
// handed to the peers while the lock that ordered them is held, so every peer receives them in
// that order.
class RoomServerCore {
public:
    RoomServerCore(ServerConfig config, ServerLog& log);

    // A new transport connection. Returns its id, or 0 when refused (the peer was told why).
    // Handshakes still under way count against the connection cap.
    uint64_t OnConnect(std::shared_ptr<IPeer> peer, const std::string& remote,
                       Clock::time_point now, std::size_t pendingHandshakes = 0);
    void OnFrame(uint64_t id, std::span<const uint8_t> bytes, Clock::time_point now);
    // A WebSocket ping, pong or close the transport answered itself; it is charged like a frame.
    void OnControlFrame(uint64_t id, std::size_t bytes, Clock::time_point now);
    // The transport lost the connection (or finished closing it).
    void OnDisconnected(uint64_t id);
    // The transport dropped the connection itself, after queueing the notice of the cause.
    void OnDropped(uint64_t id, platform::wire::E_DISCONNECT_CAUSE cause, const std::string& why);
    // Drops clients that have been silent longer than the timeout.
    void CheckTimeouts(Clock::time_point now);
    // Tells every client that the server shuts down and closes them.
    void Shutdown();

    ServerStats Stats() const;
    const ServerConfig& Config() const { return m_Config; }
    MemoryBudget& Budget() { return m_Budget; }
    ServerLog& Log() { return m_Log; }
    StallWatch& Stalls() { return m_Stalls; }

private:
    struct Member {
        uint64_t m_nConnection = 0;
        // Its connection's peer: a member leaves its room before its connection is forgotten.
        IPeer* m_pPeer = nullptr;
        std::string m_strNickname;
        platform::wire::Hashtable m_Properties;
        std::size_t m_nPropertyBytes = 0;
    };
    struct NetworkObject {
        int32_t m_nOwner = 0;
        std::string m_strTemplate;
        platform::wire::Value m_Data;
        std::size_t m_nBytes = 0;
    };
    struct Room {
        std::mutex m_Mutex;  // guards what room-local operations change
        std::string m_strName;
        uint8_t m_nMaxPlayers = 5;
        bool m_bOpen = true;
        bool m_bVisible = true;
        bool m_bListed = false;  // the lobby has been told about it and not told it left
        platform::wire::Hashtable m_Properties;
        std::size_t m_nPropertyBytes = 0;
        std::map<int32_t, Member> m_Members;         // by actor number: the first is the master
        std::map<int32_t, NetworkObject> m_Objects;  // by id, which is creation order
        IdCounter m_Actors{0};
        IdCounter m_ObjectIds{0};
        int32_t m_nMaster = 0;
        // What the budget counts for it: properties (its own and its members') and objects.
        std::size_t StateBytes() const;
    };
    struct Connection {
        std::shared_ptr<IPeer> m_Peer;
        std::string m_strRemote;
        std::string m_strNickname;
        bool m_bGreeted = false;
        bool m_bInLobby = false;
        // None when in no room. A room is erased only once its last member has left it, and the
        // map's nodes do not move, so this needs no lookup by name per operation.
        Room* m_pRoom = nullptr;
        int32_t m_nActor = 0;
        // Written by the connection's own frames under the shared lock and read by the timeout
        // scan under the shared lock too, hence atomic.
        std::atomic<Clock::rep> m_nLastSeen{0};
        Clock::time_point LastSeen() const {
            return Clock::time_point(Clock::duration(m_nLastSeen.load()));
        }
        void SetLastSeen(Clock::time_point t) { m_nLastSeen.store(t.time_since_epoch().count()); }
        TokenBucket m_Frames;
        TokenBucket m_Bytes;
        TokenBucket m_LogLines;  // refusals it may have logged
        uint64_t m_nUnlogged = 0;
    };

    using Frame = platform::wire::Frame;
    using E_OP = platform::wire::E_OP;
    using E_DISCONNECT_CAUSE = platform::wire::E_DISCONNECT_CAUSE;
    using E_ROOM_ERROR = platform::wire::E_ROOM_ERROR;

    void Handle(uint64_t id, Connection& c, const Frame& frame);
    void HandleHello(uint64_t id, Connection& c, const Frame& frame);
    // Why a HELLO is refused, if it is.
    std::optional<std::pair<E_DISCONNECT_CAUSE, std::string>> HelloRefusal(
        const Frame& frame) const;
    void Greet(uint64_t id, Connection& c, const Frame& frame);
    void HandleCreate(uint64_t id, Connection& c, const Frame& frame);
    void HandleJoin(uint64_t id, Connection& c, const Frame& frame);
    void HandleRoomProperties(uint64_t id, Connection& c, const Frame& frame);
    void HandlePlayerProperties(uint64_t id, Connection& c, const Frame& frame);
    void HandleRoomFlags(uint64_t id, Connection& c, const Frame& frame);
    void HandleEvent(uint64_t id, Connection& c, const Frame& frame);
    void HandleInstantiate(uint64_t id, Connection& c, const Frame& frame);
    void HandleDestroy(uint64_t id, Connection& c, const Frame& frame);
    void HandleRemoteCall(uint64_t id, Connection& c, const Frame& frame);

    bool Charge(Connection& c, double cost, std::size_t bytes, Clock::time_point now);
    double CostOf(const std::optional<Frame>& frame) const;
    void Kick(uint64_t id, E_DISCONNECT_CAUSE cause, const std::string& why);
    void Forget(std::unordered_map<uint64_t, Connection>::iterator it);
    void Refuse(uint64_t id, const Frame& frame, const std::string& reason);
    void FailRoom(uint64_t id, E_OP op, E_ROOM_ERROR error, const std::string& text);
    void Refused(E_DISCONNECT_CAUSE cause) { ++m_Closes[static_cast<std::size_t>(cause)]; }
    // Applies a client's changes to a table: a null value removes its key. Only what changed is
    // kept in effective, so removing a key that is not there costs the other members nothing.
    bool MergeChanges(const platform::wire::Hashtable& current,
                      const platform::wire::Hashtable& changes, std::size_t maxBytes,
                      platform::wire::Hashtable& merged, platform::wire::Hashtable& effective,
                      std::size_t& mergedBytes) const;
    void EraseRoom(Room& room);

    void EnterLobby(uint64_t id, Connection& c);
    void ExitLobby(uint64_t id, Connection& c, bool notify);
    void EnterRoom(uint64_t id, Connection& c, Room& room);
    void ExitRoom(Connection& c);
    static Room* RoomOf(const Connection& c) { return c.m_pRoom; }
    bool IsMaster(const Connection& c, const Room& room) const {
        return room.m_nMaster == c.m_nActor;
    }
    std::string UniqueRoomName();

    void SendTo(uint64_t id, const Frame& frame);
    void SendEncoded(uint64_t id, const SharedBytes& bytes);
    void SendToMember(const Member& member, const Frame& frame);
    void Broadcast(const Room& room, const Frame& frame, int32_t exceptActor = 0);
    void NotifyLobby(Room& room, bool removed);
    static platform::wire::Hashtable Describe(const Room& room, bool removed);

    static bool IsRoomLocal(E_OP op);
    // What the shared state lock is enough for, once the connection is greeted.
    static bool IsSharedLockOperation(E_OP op);

    ServerConfig m_Config;
    ServerLog& m_Log;
    MemoryBudget m_Budget;
    StallWatch m_Stalls;
    LobbyList m_LobbyList;
    mutable StateMutex m_Mutex;
    std::unordered_map<uint64_t, Connection> m_Connections;
    std::unordered_map<std::string, Room> m_Rooms;
    SharedBytes m_JoinedLobby;  // encoded once: every lobby join sends it
    uint64_t m_nNextConnection = 1;
    uint64_t m_nRoomCounter = 0;
    bool m_bShutdown = false;
    std::size_t m_nConnectionCount = 0;
    std::atomic<uint64_t> m_nFramesIn{0};
    std::atomic<uint64_t> m_nFramesOut{0};
    std::atomic<uint64_t> m_nProtocolErrors{0};
    std::atomic<uint64_t> m_nRefusedOperations{0};
    std::array<std::atomic<uint64_t>, static_cast<std::size_t>(E_DISCONNECT_CAUSE::NUM)> m_Closes{};
    std::array<std::atomic<uint64_t>, static_cast<std::size_t>(E_ROOM_ERROR::NUM)> m_RoomErrors{};
};

}  // namespace roomserver
