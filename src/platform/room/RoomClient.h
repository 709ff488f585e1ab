#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/room/ClientConnection.h"
#include "platform/room/NetworkContext.h"
#include "platform/room/RoomCallbacks.h"
#include "platform/room/RoomSettings.h"
#include "platform/room/RoomTypes.h"

namespace platform::room {

// The game's side of the room service. Network I/O runs on the network context's thread;
// what arrives is queued and handed to the callback targets by Dispatch(), which the frame
// loop calls once per frame (unless dispatch is paused). Every other method belongs to the
// frame-loop thread too. The room, player and object state seen through the getters changes
// only inside Dispatch, so it is stable between frames.
//
// Requests return false (and log why) when the client's state does not allow them; what the
// server answers arrives later through the callbacks.
class RoomClient {
public:
    explicit RoomClient(RoomSettings settings = {},
                        std::shared_ptr<NetworkContext> context = nullptr);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Connection. OnConnectedToMaster follows a successful Connect, OnDisconnected any end.
    bool Connect(const std::string& nickname);
    void Disconnect();
    E_CLIENT_STATE State() const { return m_eState; }
    bool IsConnected() const;
    // Connected and no create, join or leave under way.
    bool IsConnectedAndReady() const;
    const std::string& Nickname() const { return m_strNickname; }
    const RoomSettings& Settings() const { return m_Settings; }

    // The default lobby and its room list.
    bool JoinLobby();
    bool LeaveLobby();
    bool InLobby() const { return m_bInLobby; }

    // Rooms. An empty name asks the server for a unique one; creating also joins.
    bool CreateRoom(const std::string& name, const RoomOptions& options = {});
    bool JoinRoom(const std::string& name);
    bool LeaveRoom();
    bool InRoom() const { return m_eState == E_CLIENT_STATE::IN_ROOM; }
    const RoomState* CurrentRoom() const;  // none outside a room
    int32_t LocalActorNumber() const { return InRoom() ? m_nLocalActor : 0; }
    bool IsMasterClient() const;
    const RoomPlayer* LocalPlayer() const;
    const RoomPlayer* GetPlayer(int32_t actor) const;
    const RoomPlayer* MasterClient() const;

    // Properties: the server applies them in order and tells every member (this one too)
    // the changed keys only. A null value removes a key.
    bool SetRoomProperties(const Hashtable& changes);
    bool SetPlayerProperties(int32_t actor, const Hashtable& changes);
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);

    // Events reach every member, this one included; only the master client may raise them.
    bool RaiseEvent(uint8_t code, const Value& content = {});

    // Networked objects: every member, including later joiners, gets OnObjectInstantiated.
    bool Instantiate(const std::string& templateName, const Value& data = {});
    bool DestroyObject(int32_t objectId);
    const std::map<int32_t, NetworkObject>& Objects() const { return m_Objects; }
    const NetworkObject* GetObject(int32_t objectId) const;
    // Runs the method on the master client's copy; the server stamps the true sender.
    bool RemoteCallToMaster(int32_t objectId, const std::string& method,
                            const std::vector<Value>& args = {});

    // Delivers the queued notifications. Stops early when a callback pauses dispatch.
    void Dispatch();
    void SetDispatchPaused(bool paused) { m_bDispatchPaused = paused; }
    bool IsDispatchPaused() const { return m_bDispatchPaused; }
    std::size_t PendingCount() const;
    // Called on a network thread whenever something arrives for an empty inbox, so that a loop
    // that sleeps can wake up; Dispatch() still delivers. It runs with the inbox locked, so it
    // must be quick and must not call back into this client.
    void SetOnPending(std::function<void()> onPending);

    // Callback targets are not owned; remove a target before it dies.
    void AddCallbackTarget(RoomCallbacks& target);
    void RemoveCallbackTarget(RoomCallbacks& target);

    // With keep-alive off, a client in the background sends no heartbeat, so the server
    // drops it after its timeout (the default, as a paused phone would).
    void SetKeepAliveInBackground(bool keepAlive);
    void SetApplicationInBackground(bool inBackground);
    E_REACHABILITY Reachability() const;
    // The device's network goes away (the program's debug switch, and tests): the connection
    // goes silent both ways, so the server hears no goodbye and gives up on this client after
    // its timeout, and Reachability() reports NOT_REACHABLE from now on.
    void CutNetwork();

private:
    struct Closed {
        E_DISCONNECT_CAUSE m_eCause;
        std::string m_strMessage;
    };
    using Incoming = std::variant<wire::Frame, Closed>;
    struct Inbox {
        std::mutex m_Mutex;
        std::deque<Incoming> m_Items;
        // The size of m_Items, readable without the lock: Dispatch runs every frame and finds
        // the inbox empty nearly always, so it must not fight the network thread for the mutex.
        std::atomic<std::size_t> m_nCount{0};
        std::function<void()> m_OnPending;
        void Push(Incoming item) {
            std::lock_guard lock(m_Mutex);
            m_Items.push_back(std::move(item));
            // Count first: a loop woken by the notice must find the item when it dispatches.
            m_nCount.store(m_Items.size(), std::memory_order_release);
            if (m_Items.size() == 1 && m_OnPending) {
                m_OnPending();
            }
        }
    };

    bool Require(bool condition, const char* what) const;
    bool Send(wire::Frame frame);
    void UpdateHeartbeat();
    void Handle(const wire::Frame& frame);
    void HandleClosed(const Closed& closed);
    void HandleRoomFrame(const wire::Frame& frame);
    void ClearRoom();
    RoomPlayer MakePlayer(int32_t actor, const std::string& nickname, const Hashtable& props) const;
    static void Merge(Hashtable& target, const Hashtable& changes);

    template <typename F>
    void Notify(F&& call);

    RoomSettings m_Settings;
    std::shared_ptr<NetworkContext> m_Context;
    std::shared_ptr<Inbox> m_Inbox;
    std::shared_ptr<ClientConnection> m_Connection;
    std::vector<RoomCallbacks*> m_Targets;

    E_CLIENT_STATE m_eState = E_CLIENT_STATE::DISCONNECTED;
    std::string m_strNickname;
    bool m_bInLobby = false;
    bool m_bDispatchPaused = false;
    bool m_bKeepAliveInBackground = false;
    bool m_bInBackground = false;
    bool m_bNetworkCut = false;

    std::optional<RoomState> m_Room;  // filled while joining, complete once IN_ROOM
    int32_t m_nLocalActor = 0;
    std::map<int32_t, NetworkObject> m_Objects;
};

}  // namespace platform::room
