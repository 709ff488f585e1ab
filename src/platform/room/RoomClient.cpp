/*
 * Runs a client's session with the room server as a state machine. The connection's I/O thread
 * puts frames and the closing report into a shared inbox; Dispatch, called from the frame loop,
 * takes them out one by one, updates the state, room, members and objects, and notifies the
 * callback targets. Requests check the state, send a frame and return, so the mirrored room data
 * changes when the server's answer is dispatched, not at the call. Connect comes first, and after
 * a disconnect it works again once the closing report has been dispatched.
 */
#include "platform/room/RoomClient.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/room/Reachability.h"

namespace platform::room {

using wire::E_OP;
using wire::E_ROOM_INFO_KEY;
using wire::Frame;

namespace {

// Each field is taken when its key is present with the expected type; otherwise RoomInfo's default
// stays. A table with just NAME and REMOVED thus sets the name and the removal mark and leaves
// counts and flags alone.
RoomInfo ToRoomInfo(const Hashtable& t) {
    RoomInfo info;
    auto key = [](E_ROOM_INFO_KEY k) { return wire::Key(static_cast<uint8_t>(k)); };
    if (const Value* v = t.Find(key(E_ROOM_INFO_KEY::NAME)); v && v->Get<std::string>()) {
        info.m_strName = *v->Get<std::string>();
    }
    if (const Value* v = t.Find(key(E_ROOM_INFO_KEY::PLAYER_COUNT)); v && v->Get<uint8_t>()) {
        info.m_nPlayerCount = *v->Get<uint8_t>();
    }
    if (const Value* v = t.Find(key(E_ROOM_INFO_KEY::MAX_PLAYERS)); v && v->Get<uint8_t>()) {
        info.m_nMaxPlayers = *v->Get<uint8_t>();
    }
    if (const Value* v = t.Find(key(E_ROOM_INFO_KEY::OPEN)); v && v->Get<bool>()) {
        info.m_bOpen = *v->Get<bool>();
    }
    if (const Value* v = t.Find(key(E_ROOM_INFO_KEY::VISIBLE)); v && v->Get<bool>()) {
        info.m_bVisible = *v->Get<bool>();
    }
    if (const Value* v = t.Find(key(E_ROOM_INFO_KEY::REMOVED)); v && v->Get<bool>()) {
        info.m_bRemovedFromList = *v->Get<bool>();
    }
    return info;
}

// This and the next two helpers read an argument without checking: the index must exist and the
// type must match, since Get's pointer is dereferenced directly. They rely on the connection
// validating each frame before it is queued.
int32_t IntArg(const Frame& f, std::size_t i) {
    return *f.m_Args[i].Get<int32_t>();
}
const std::string& StrArg(const Frame& f, std::size_t i) {
    return *f.m_Args[i].Get<std::string>();
}
const Hashtable& TableArg(const Frame& f, std::size_t i) {
    return *f.m_Args[i].Get<Hashtable>();
}

// A code at or above NUM, such as one this client does not know, becomes NUM, so callbacks get a
// declared enumerator.
E_ROOM_ERROR RoomError(const Frame& f) {
    const uint8_t raw = *f.m_Args[0].Get<uint8_t>();
    return raw < static_cast<uint8_t>(E_ROOM_ERROR::NUM) ? static_cast<E_ROOM_ERROR>(raw)
                                                         : E_ROOM_ERROR::NUM;
}

}  // namespace

RoomClient::RoomClient(RoomSettings settings, std::shared_ptr<NetworkContext> context)
    : m_Settings(std::move(settings)),
      m_Context(context ? std::move(context) : std::make_shared<NetworkContext>(1)),
      m_Inbox(std::make_shared<Inbox>()) {}

RoomClient::~RoomClient() {
    if (m_Connection) {
        m_Connection->Close();
        m_Connection.reset();
    }
}

// Logs a refused call with the current state; the public methods return false on it before
// changing or sending anything.
bool RoomClient::Require(bool condition, const char* what) const {
    if (!condition) {
        Log::Info(std::string("room client: ") + what + " not possible while " + NameOf(m_eState));
    }
    return condition;
}

bool RoomClient::Connect(const std::string& nickname) {
    if (!Require(m_eState == E_CLIENT_STATE::DISCONNECTED, "Connect")) {
        return false;
    }
    m_strNickname = nickname;
    m_eState = E_CLIENT_STATE::CONNECTING;
    Frame hello{E_OP::HELLO,
                {Value(wire::Protocol::VERSION), Value(m_Settings.m_strAppId),
                 Value(m_Settings.m_strAppVersion), Value(nickname)}};
    ConnectionEvents events;
    // The handlers run on the I/O thread and may outlive this client, so they hold the inbox, not
    // the client, and hold it weakly: once the inbox is gone, late frames are dropped.
    std::weak_ptr<Inbox> weak = m_Inbox;
    events.m_OnFrame = [weak](Frame frame) {
        if (auto inbox = weak.lock()) {
            inbox->Push(std::move(frame));
        }
    };
    events.m_OnClosed = [weak](E_DISCONNECT_CAUSE cause, std::string message) {
        if (auto inbox = weak.lock()) {
            inbox->Push(Closed{cause, std::move(message)});
        }
    };
    m_Connection =
        ClientConnection::Open(*m_Context, m_Settings, std::move(hello), std::move(events));
    // The background flags may have been set before this connection existed, so it is told of them
    // now.
    UpdateHeartbeat();
    return true;
}

void RoomClient::Disconnect() {
    // Guarded so that a repeated call does not close again. DISCONNECTED and OnDisconnected come
    // later, when Dispatch reaches the closing report.
    if (m_Connection && m_eState != E_CLIENT_STATE::DISCONNECTED &&
        m_eState != E_CLIENT_STATE::DISCONNECTING) {
        m_eState = E_CLIENT_STATE::DISCONNECTING;
        m_Connection->Close();
    }
}

// JOINING and LEAVING count as connected here but not in IsConnectedAndReady, because a request is
// still waiting for its answer then.
bool RoomClient::IsConnected() const {
    return m_eState != E_CLIENT_STATE::DISCONNECTED && m_eState != E_CLIENT_STATE::CONNECTING &&
           m_eState != E_CLIENT_STATE::DISCONNECTING;
}

bool RoomClient::IsConnectedAndReady() const {
    return m_eState == E_CLIENT_STATE::CONNECTED || m_eState == E_CLIENT_STATE::IN_ROOM;
}

bool RoomClient::JoinLobby() {
    if (!Require(m_eState == E_CLIENT_STATE::CONNECTED, "JoinLobby")) {
        return false;
    }
    return Send(Frame{E_OP::JOIN_LOBBY, {}});
}

bool RoomClient::LeaveLobby() {
    // Depends on the flag set by JOINED_LOBBY, not on the call: right after a first JoinLobby,
    // before its answer is dispatched, this still refuses.
    if (!Require(m_bInLobby, "LeaveLobby")) {
        return false;
    }
    return Send(Frame{E_OP::LEAVE_LOBBY, {}});
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (!Require(m_eState == E_CLIENT_STATE::CONNECTED, "CreateRoom")) {
        return false;
    }
    // Refuses further create and join calls until the server answers: a failure frame goes back to
    // CONNECTED, JOIN_COMPLETE on to IN_ROOM.
    m_eState = E_CLIENT_STATE::JOINING;
    return Send(Frame{E_OP::CREATE_ROOM,
                      {Value(name), Value(options.m_nMaxPlayers), Value(options.m_bOpen),
                       Value(options.m_bVisible)}});
}

bool RoomClient::JoinRoom(const std::string& name) {
    if (!Require(m_eState == E_CLIENT_STATE::CONNECTED, "JoinRoom")) {
        return false;
    }
    m_eState = E_CLIENT_STATE::JOINING;
    return Send(Frame{E_OP::JOIN_ROOM, {Value(name)}});
}

bool RoomClient::LeaveRoom() {
    if (!Require(InRoom(), "LeaveRoom")) {
        return false;
    }
    m_eState = E_CLIENT_STATE::LEAVING;
    return Send(Frame{E_OP::LEAVE_ROOM, {}});
}

const RoomState* RoomClient::CurrentRoom() const {
    return InRoom() ? &*m_Room : nullptr;
}

bool RoomClient::IsMasterClient() const {
    return InRoom() && m_Room->m_nMasterActor == m_nLocalActor;
}

const RoomPlayer* RoomClient::LocalPlayer() const {
    return GetPlayer(m_nLocalActor);
}

// The pointer leads into the room's own table, so do not keep it across a Dispatch, which may
// erase or replace the entry.
const RoomPlayer* RoomClient::GetPlayer(int32_t actor) const {
    if (!InRoom()) {
        return nullptr;
    }
    auto it = m_Room->m_Players.find(actor);
    return it == m_Room->m_Players.end() ? nullptr : &it->second;
}

const RoomPlayer* RoomClient::MasterClient() const {
    return InRoom() ? GetPlayer(m_Room->m_nMasterActor) : nullptr;
}

// The local table stays as it is until ROOM_PROPERTIES_CHANGED is dispatched, so a read right
// after this call gives the old value.
bool RoomClient::SetRoomProperties(const Hashtable& changes) {
    if (!Require(InRoom(), "SetRoomProperties")) {
        return false;
    }
    return Send(Frame{E_OP::SET_ROOM_PROPERTIES, {Value(changes)}});
}

bool RoomClient::SetPlayerProperties(int32_t actor, const Hashtable& changes) {
    if (!Require(InRoom(), "SetPlayerProperties")) {
        return false;
    }
    return Send(Frame{E_OP::SET_PLAYER_PROPERTIES, {Value(actor), Value(changes)}});
}

bool RoomClient::SetRoomOpen(bool open) {
    if (!Require(InRoom(), "SetRoomOpen")) {
        return false;
    }
    // The frame carries both flags, so the one not being changed is sent as last received.
    return Send(Frame{E_OP::SET_ROOM_FLAGS, {Value(open), Value(m_Room->m_bVisible)}});
}

bool RoomClient::SetRoomVisible(bool visible) {
    if (!Require(InRoom(), "SetRoomVisible")) {
        return false;
    }
    return Send(Frame{E_OP::SET_ROOM_FLAGS, {Value(m_Room->m_bOpen), Value(visible)}});
}

bool RoomClient::RaiseEvent(uint8_t code, const Value& content) {
    if (!Require(InRoom(), "RaiseEvent")) {
        return false;
    }
    return Send(Frame{E_OP::RAISE_EVENT, {Value(code), content}});
}

bool RoomClient::Instantiate(const std::string& templateName, const Value& data) {
    if (!Require(InRoom(), "Instantiate")) {
        return false;
    }
    // No id is known yet: it arrives with OBJECT_INSTANTIATED, which is also what adds the object
    // to m_Objects.
    return Send(Frame{E_OP::INSTANTIATE, {Value(templateName), data}});
}

bool RoomClient::DestroyObject(int32_t objectId) {
    if (!Require(InRoom(), "DestroyObject")) {
        return false;
    }
    return Send(Frame{E_OP::DESTROY_OBJECT, {Value(objectId)}});
}

const NetworkObject* RoomClient::GetObject(int32_t objectId) const {
    auto it = m_Objects.find(objectId);
    return it == m_Objects.end() ? nullptr : &it->second;
}

bool RoomClient::RemoteCallToMaster(int32_t objectId, const std::string& method,
                                    const std::vector<Value>& args) {
    if (!Require(InRoom(), "RemoteCallToMaster")) {
        return false;
    }
    Frame frame{E_OP::REMOTE_CALL, {Value(objectId), Value(method)}};
    // Call arguments follow the two fixed ones flat, not as a nested list: two of them make a
    // frame of four.
    frame.m_Args.insert(frame.m_Args.end(), args.begin(), args.end());
    return Send(std::move(frame));
}

// True means the connection took the frame, not that the server agreed; a refusal comes back as
// OPERATION_REFUSED or a failure frame.
bool RoomClient::Send(Frame frame) {
    if (!m_Connection) {
        return false;
    }
    if (!m_Connection->Send(frame)) {
        Log::Error("room client: " + NameOf(frame.m_eOp) + " cannot be encoded");
        return false;
    }
    return true;
}

void RoomClient::Dispatch() {
    // The count lets an idle frame return without locking. The check and the pop are separate
    // steps, so one thread alone may dispatch. The pause flag is read before each item: a pause
    // set during a callback leaves the rest queued in order.
    while (!m_bDispatchPaused && m_Inbox->m_nCount.load(std::memory_order_acquire) != 0) {
        Incoming item;
        {
            std::lock_guard lock(m_Inbox->m_Mutex);
            item = std::move(m_Inbox->m_Items.front());
            m_Inbox->m_Items.pop_front();
            m_Inbox->m_nCount.store(m_Inbox->m_Items.size(), std::memory_order_relaxed);
        }
        // Handled with the lock released, so the I/O thread can queue more meanwhile and a
        // callback can call SetOnPending, which takes the same lock.
        if (const auto* frame = std::get_if<Frame>(&item)) {
            Handle(*frame);
        } else {
            HandleClosed(std::get<Closed>(item));
        }
    }
}

std::size_t RoomClient::PendingCount() const {
    return m_Inbox->m_nCount.load(std::memory_order_acquire);
}

void RoomClient::SetOnPending(std::function<void()> onPending) {
    std::lock_guard lock(m_Inbox->m_Mutex);
    m_Inbox->m_OnPending = std::move(onPending);
}

void RoomClient::AddCallbackTarget(RoomCallbacks& target) {
    // Adding twice keeps one entry, so one removal is enough. The pointer is not owned: a target
    // must be removed before it is destroyed.
    if (std::find(m_Targets.begin(), m_Targets.end(), &target) == m_Targets.end()) {
        m_Targets.push_back(&target);
    }
}

void RoomClient::RemoveCallbackTarget(RoomCallbacks& target) {
    m_Targets.erase(std::remove(m_Targets.begin(), m_Targets.end(), &target), m_Targets.end());
}

template <typename F>
void RoomClient::Notify(F&& call) {
    // A callback may add or remove targets: walk a copy, skip the ones removed meanwhile.
    const std::vector<RoomCallbacks*> targets = m_Targets;
    // With targets A and B, if A removes B during its call, B is found missing and not
    // dereferenced, so A may also destroy it. A target added meanwhile waits for the next
    // notification.
    for (RoomCallbacks* target : targets) {
        if (std::find(m_Targets.begin(), m_Targets.end(), target) != m_Targets.end()) {
            call(*target);
        }
    }
}

void RoomClient::SetKeepAliveInBackground(bool keepAlive) {
    m_bKeepAliveInBackground = keepAlive;
    UpdateHeartbeat();
}

void RoomClient::SetApplicationInBackground(bool inBackground) {
    m_bInBackground = inBackground;
    UpdateHeartbeat();
}

void RoomClient::UpdateHeartbeat() {
    if (m_Connection) {
        // Off in one case of four: in the background without keep-alive. The server then decides
        // when the quiet client is gone.
        m_Connection->SetHeartbeatEnabled(!m_bInBackground || m_bKeepAliveInBackground);
    }
}

E_REACHABILITY RoomClient::Reachability() const {
    if (m_bNetworkCut) {
        return E_REACHABILITY::NOT_REACHABLE;
    }
    // Before :: only types and namespaces are looked up, so this names the class and not this
    // method.
    return Reachability::Of(m_Settings.m_strHost);
}

void RoomClient::CutNetwork() {
    m_bNetworkCut = true;
    if (m_Connection) {
        m_Connection->CutOff();
    }
}

void RoomClient::HandleClosed(const Closed& closed) {
    Log::Info("room client: disconnected: " + NameOf(closed.m_eCause) + " (" + closed.m_strMessage +
              ")");
    // Everything is reset before the notification, so OnDisconnected may call Connect at once: the
    // state is DISCONNECTED and the old connection is released.
    m_Connection.reset();
    m_eState = E_CLIENT_STATE::DISCONNECTED;
    m_bInLobby = false;
    ClearRoom();
    Notify([&](RoomCallbacks& t) { t.OnDisconnected(closed.m_eCause); });
}

// Also ends the life of whatever CurrentRoom, GetPlayer and GetObject have pointed to.
void RoomClient::ClearRoom() {
    m_Room.reset();
    m_nLocalActor = 0;
    m_Objects.clear();
}

// Uses m_nLocalActor and the room's master, so both must be set first. With local actor 3 and
// master 1, actor 3 becomes local but not master.
RoomPlayer RoomClient::MakePlayer(int32_t actor, const std::string& nickname,
                                  const Hashtable& props) const {
    RoomPlayer p;
    p.m_nActorNumber = actor;
    p.m_strNickname = nickname;
    p.m_CustomProperties = props;
    p.m_bIsLocal = actor == m_nLocalActor;
    p.m_bIsMasterClient = m_Room && m_Room->m_nMasterActor == actor;
    return p;
}

// A null value deletes its key: {a:1, b:2} merged with {a:null, c:3} gives {b:2, c:3}. The changes
// keep their nulls, so callbacks can see which keys went.
void RoomClient::Merge(Hashtable& target, const Hashtable& changes) {
    for (const auto& e : changes.Entries()) {
        if (e.m_Value.IsNull()) {
            target.Erase(e.m_Key);
        } else {
            target.Set(e.m_Key, e.m_Value);
        }
    }
}

// Where a frame changes the state, it does so before Notify, so a callback sees the new state and
// can send its next request from there.
void RoomClient::Handle(const Frame& frame) {
    switch (frame.m_eOp) {
        case E_OP::WELCOME:
            m_eState = E_CLIENT_STATE::CONNECTED;
            Notify([](RoomCallbacks& t) { t.OnConnectedToMaster(); });
            return;
        case E_OP::JOINED_LOBBY:
            m_bInLobby = true;
            Notify([](RoomCallbacks& t) { t.OnJoinedLobby(); });
            return;
        case E_OP::LEFT_LOBBY:
            m_bInLobby = false;
            Notify([](RoomCallbacks& t) { t.OnLeftLobby(); });
            return;
        case E_OP::ROOM_LIST_UPDATE: {
            // Passed on without being stored; a target that wants the full list must apply the
            // changes itself, dropping rooms marked m_bRemovedFromList.
            std::vector<RoomInfo> rooms;
            for (const Value& v : frame.m_Args) {
                rooms.push_back(ToRoomInfo(*v.Get<Hashtable>()));
            }
            Notify([&](RoomCallbacks& t) { t.OnRoomListUpdate(rooms); });
            return;
        }
        case E_OP::CREATED_ROOM:
            Notify([](RoomCallbacks& t) { t.OnCreatedRoom(); });
            return;
        case E_OP::CREATE_ROOM_FAILED:
            m_eState = E_CLIENT_STATE::CONNECTED;
            Notify([&](RoomCallbacks& t) {
                t.OnCreateRoomFailed(RoomError(frame), StrArg(frame, 1));
            });
            return;
        case E_OP::JOIN_ROOM_FAILED:
            m_eState = E_CLIENT_STATE::CONNECTED;
            Notify(
                [&](RoomCallbacks& t) { t.OnJoinRoomFailed(RoomError(frame), StrArg(frame, 1)); });
            return;
        case E_OP::OPERATION_REFUSED: {
            const auto op = static_cast<E_OP>(*frame.m_Args[0].Get<uint8_t>());
            Log::Info("room client: " + NameOf(op) + " refused: " + StrArg(frame, 1));
            Notify([&](RoomCallbacks& t) { t.OnOperationRefused(op, StrArg(frame, 1)); });
            return;
        }
        default:
            HandleRoomFrame(frame);
            return;
    }
}

// Works in two passes: JOINED_ROOM and LEFT_ROOM need no current room, while the other frames do
// and are dropped if there is none.
void RoomClient::HandleRoomFrame(const Frame& frame) {
    switch (frame.m_eOp) {
        // No notification yet: PLAYER_INFO frames fill the empty member table, and JOIN_COMPLETE
        // then announces the room. The actor numbers stored here are what MakePlayer needs for
        // those members.
        case E_OP::JOINED_ROOM: {
            RoomState room;
            room.m_strName = StrArg(frame, 0);
            m_nLocalActor = IntArg(frame, 1);
            room.m_nMasterActor = IntArg(frame, 2);
            room.m_nMaxPlayers = *frame.m_Args[3].Get<uint8_t>();
            room.m_bOpen = *frame.m_Args[4].Get<bool>();
            room.m_bVisible = *frame.m_Args[5].Get<bool>();
            room.m_CustomProperties = TableArg(frame, 6);
            m_Room = std::move(room);
            m_Objects.clear();
            return;
        }
        case E_OP::LEFT_ROOM:
            ClearRoom();
            m_eState = E_CLIENT_STATE::CONNECTED;
            Notify([](RoomCallbacks& t) { t.OnLeftRoom(); });
            return;
        default:
            break;
    }
    if (!m_Room) {
        // A late frame of a room already left: nothing to apply it to.
        return;
    }
    switch (frame.m_eOp) {
        case E_OP::PLAYER_INFO: {
            const int32_t actor = IntArg(frame, 0);
            m_Room->m_Players[actor] = MakePlayer(actor, StrArg(frame, 1), TableArg(frame, 2));
            return;
        }
        case E_OP::JOIN_COMPLETE:
            m_eState = E_CLIENT_STATE::IN_ROOM;
            Notify([](RoomCallbacks& t) { t.OnJoinedRoom(); });
            return;
        case E_OP::PLAYER_ENTERED: {
            const int32_t actor = IntArg(frame, 0);
            const RoomPlayer player = MakePlayer(actor, StrArg(frame, 1), TableArg(frame, 2));
            m_Room->m_Players[actor] = player;
            Notify([&](RoomCallbacks& t) { t.OnPlayerEnteredRoom(player); });
            return;
        }
        case E_OP::PLAYER_LEFT: {
            auto it = m_Room->m_Players.find(IntArg(frame, 0));
            if (it == m_Room->m_Players.end()) {
                return;
            }
            // Copied because erase destroys the entry; in OnPlayerLeftRoom the player is no longer
            // in the table.
            const RoomPlayer player = it->second;
            m_Room->m_Players.erase(it);
            Notify([&](RoomCallbacks& t) { t.OnPlayerLeftRoom(player); });
            return;
        }
        case E_OP::MASTER_SWITCHED: {
            m_Room->m_nMasterActor = IntArg(frame, 0);
            // Recomputed for all members, so the old master loses the mark: on a switch from 1 to
            // 2, actor 1 turns false and 2 true.
            for (auto& [actor, p] : m_Room->m_Players) {
                p.m_bIsMasterClient = actor == m_Room->m_nMasterActor;
            }
            const RoomPlayer* master = GetPlayer(m_Room->m_nMasterActor);
            const RoomPlayer copy = master ? *master : MakePlayer(m_Room->m_nMasterActor, "", {});
            Notify([&](RoomCallbacks& t) { t.OnMasterClientSwitched(copy); });
            return;
        }
        case E_OP::ROOM_PROPERTIES_CHANGED: {
            const Hashtable& changes = TableArg(frame, 1);
            Merge(m_Room->m_CustomProperties, changes);
            Notify([&](RoomCallbacks& t) { t.OnRoomPropertiesUpdate(changes); });
            return;
        }
        case E_OP::PLAYER_PROPERTIES_CHANGED: {
            auto it = m_Room->m_Players.find(IntArg(frame, 1));
            if (it == m_Room->m_Players.end()) {
                return;
            }
            const Hashtable& changes = TableArg(frame, 2);
            Merge(it->second.m_CustomProperties, changes);
            const RoomPlayer player = it->second;
            Notify([&](RoomCallbacks& t) { t.OnPlayerPropertiesUpdate(player, changes); });
            return;
        }
        case E_OP::ROOM_FLAGS_CHANGED:
            m_Room->m_bOpen = *frame.m_Args[0].Get<bool>();
            m_Room->m_bVisible = *frame.m_Args[1].Get<bool>();
            Notify([&](RoomCallbacks& t) {
                t.OnRoomFlagsUpdate(m_Room->m_bOpen, m_Room->m_bVisible);
            });
            return;
        case E_OP::EVENT: {
            const uint8_t code = *frame.m_Args[0].Get<uint8_t>();
            // The frame orders code, sender, content; the callback takes code, content, sender.
            Notify([&](RoomCallbacks& t) { t.OnEvent(code, frame.m_Args[2], IntArg(frame, 1)); });
            return;
        }
        case E_OP::OBJECT_INSTANTIATED: {
            NetworkObject object;
            object.m_nObjectId = IntArg(frame, 0);
            object.m_nOwnerActor = IntArg(frame, 1);
            object.m_strTemplate = StrArg(frame, 2);
            object.m_Data = frame.m_Args[3];
            object.m_bIsMine = object.m_nOwnerActor == m_nLocalActor;
            m_Objects[object.m_nObjectId] = object;
            Notify([&](RoomCallbacks& t) { t.OnObjectInstantiated(object); });
            return;
        }
        case E_OP::OBJECT_DESTROYED: {
            auto it = m_Objects.find(IntArg(frame, 0));
            if (it == m_Objects.end()) {
                return;
            }
            const NetworkObject object = it->second;
            m_Objects.erase(it);
            Notify([&](RoomCallbacks& t) { t.OnObjectDestroyed(object); });
            return;
        }
        case E_OP::REMOTE_CALL_RECEIVED: {
            RemoteCall call;
            call.m_nObjectId = IntArg(frame, 0);
            call.m_nSenderActor = IntArg(frame, 1);
            call.m_strMethod = StrArg(frame, 2);
            // Skips object id, sender and method: a frame of five arguments leaves the call two.
            call.m_Args.assign(frame.m_Args.begin() + 3, frame.m_Args.end());
            Notify([&](RoomCallbacks& t) { t.OnRemoteCall(call); });
            return;
        }
        default:
            // Reached while there is a room; without one, an unknown frame was already dropped
            // silently above.
            Log::Error("room client: unexpected " + NameOf(frame.m_eOp));
            return;
    }
}

}  // namespace platform::room

// The switch lists the enumerators without a default, so compilers can warn when a new one is left
// out; the last return covers values outside the enumeration.
std::string NameOf(platform::room::E_CLIENT_STATE state) {
    using platform::room::E_CLIENT_STATE;
    switch (state) {
        case E_CLIENT_STATE::DISCONNECTED:
            return "DISCONNECTED";
        case E_CLIENT_STATE::CONNECTING:
            return "CONNECTING";
        case E_CLIENT_STATE::CONNECTED:
            return "CONNECTED";
        case E_CLIENT_STATE::JOINING:
            return "JOINING";
        case E_CLIENT_STATE::IN_ROOM:
            return "IN_ROOM";
        case E_CLIENT_STATE::LEAVING:
            return "LEAVING";
        case E_CLIENT_STATE::DISCONNECTING:
            return "DISCONNECTING";
        case E_CLIENT_STATE::NUM:
            return "NUM";
    }
    return "NUM";
}

std::string NameOf(platform::room::E_REACHABILITY reachability) {
    using platform::room::E_REACHABILITY;
    switch (reachability) {
        case E_REACHABILITY::NOT_REACHABLE:
            return "NOT_REACHABLE";
        case E_REACHABILITY::CARRIER_DATA:
            return "CARRIER_DATA";
        case E_REACHABILITY::LOCAL_AREA_NETWORK:
            return "LOCAL_AREA_NETWORK";
    }
    return "NOT_REACHABLE";
}
