#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RoomServer.h"
#include "platform/room/RoomClient.h"

namespace roomtest {

using namespace platform::room;
using platform::wire::Hashtable;
using platform::wire::Value;

// Everything a client was told, in order, as short lines ("entered 2", "room OLGC_Phase"),
// plus the details the assertions need.
struct Recorder : RoomCallbacks {
    std::vector<std::string> m_Lines;
    std::vector<RoomInfo> m_Rooms;                      // every room-list entry received, in order
    std::vector<std::pair<uint8_t, int32_t>> m_Events;  // code, sender
    std::vector<Value> m_EventContents;
    std::vector<RemoteCall> m_Calls;
    std::vector<Hashtable> m_RoomChanges;
    std::vector<NetworkObject> m_Instantiated;
    std::vector<E_DISCONNECT_CAUSE> m_Disconnects;
    std::vector<E_ROOM_ERROR> m_RoomErrors;
    std::vector<int32_t> m_Masters;

    bool Has(const std::string& line) const {
        for (const auto& l : m_Lines) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
    int IndexOf(const std::string& line) const {
        for (std::size_t i = 0; i < m_Lines.size(); ++i) {
            if (m_Lines[i] == line) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void OnConnectedToMaster() override { m_Lines.push_back("connected"); }
    void OnJoinedLobby() override { m_Lines.push_back("joined lobby"); }
    void OnLeftLobby() override { m_Lines.push_back("left lobby"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& changed) override {
        m_Lines.push_back("room list");
        m_Rooms.insert(m_Rooms.end(), changed.begin(), changed.end());
    }
    void OnCreatedRoom() override { m_Lines.push_back("created"); }
    void OnCreateRoomFailed(E_ROOM_ERROR code, const std::string&) override {
        m_Lines.push_back("create failed " + NameOf(code));
        m_RoomErrors.push_back(code);
    }
    void OnJoinedRoom() override { m_Lines.push_back("joined"); }
    void OnJoinRoomFailed(E_ROOM_ERROR code, const std::string&) override {
        m_Lines.push_back("join failed " + NameOf(code));
        m_RoomErrors.push_back(code);
    }
    void OnLeftRoom() override { m_Lines.push_back("left"); }
    void OnPlayerEnteredRoom(const RoomPlayer& p) override {
        m_Lines.push_back("entered " + std::to_string(p.m_nActorNumber));
    }
    void OnPlayerLeftRoom(const RoomPlayer& p) override {
        m_Lines.push_back("player left " + std::to_string(p.m_nActorNumber));
    }
    void OnMasterClientSwitched(const RoomPlayer& p) override {
        m_Lines.push_back("master " + std::to_string(p.m_nActorNumber));
        m_Masters.push_back(p.m_nActorNumber);
    }
    void OnRoomPropertiesUpdate(const Hashtable& changed) override {
        for (const auto& e : changed.Entries()) {
            m_Lines.push_back("room " + platform::wire::ToDebugString(e.m_Key));
        }
        m_RoomChanges.push_back(changed);
    }
    void OnPlayerPropertiesUpdate(const RoomPlayer& p, const Hashtable& changed) override {
        for (const auto& e : changed.Entries()) {
            m_Lines.push_back("player " + std::to_string(p.m_nActorNumber) + " " +
                              platform::wire::ToDebugString(e.m_Key));
        }
    }
    void OnEvent(uint8_t code, const Value& content, int32_t sender) override {
        m_Lines.push_back("event " + std::to_string(code));
        m_Events.emplace_back(code, sender);
        m_EventContents.push_back(content);
    }
    void OnObjectInstantiated(const NetworkObject& o) override {
        m_Lines.push_back("instantiated " + std::to_string(o.m_nObjectId));
        m_Instantiated.push_back(o);
    }
    void OnObjectDestroyed(const NetworkObject& o) override {
        m_Lines.push_back("destroyed " + std::to_string(o.m_nObjectId));
    }
    void OnRemoteCall(const RemoteCall& call) override {
        m_Lines.push_back("call " + call.m_strMethod);
        m_Calls.push_back(call);
    }
    void OnOperationRefused(platform::wire::E_OP op, const std::string&) override {
        m_Lines.push_back("refused " + NameOf(op));
    }
    void OnDisconnected(E_DISCONNECT_CAUSE cause) override {
        m_Lines.push_back("disconnected " + NameOf(cause));
        m_Disconnects.push_back(cause);
    }
};

// The io_uring variants of the server tests (CTest sets NAPOLEON_TEST_IO_URING=1 for them):
// every server a test starts takes the setting. Where the kernel refuses io_uring the whole
// variant is skipped, since its servers would only test the epoll path again.
inline bool TestsIoUring() {
    const char* value = std::getenv("NAPOLEON_TEST_IO_URING");
    return value != nullptr && std::string(value) == "1";
}

class IoUringVariant : public testing::Environment {
public:
    void SetUp() override {
        std::string why;
        if (TestsIoUring() && !roomserver::RoomServer::IoUringAvailable(why)) {
            GTEST_SKIP() << "io_uring variant skipped: " << why;
        }
    }
};

inline testing::Environment* const kIoUringVariant =
    testing::AddGlobalTestEnvironment(new IoUringVariant);

inline roomserver::ServerConfig TestServerConfig() {
    roomserver::ServerConfig c;
    c.m_nPort = 0;
    c.m_nThreads = 2;
    c.m_nClientTimeoutMs = 3000;
    // Tests send bursts far beyond a match's pace; the rate-limit test sets its own.
    c.m_fRateMessagesPerSecond = 5000;
    c.m_fRateBurst = 5000;
    c.m_fInboundBytesPerSecond = 1e9;
    c.m_fInboundBytesBurst = 1e9;
    // Every test client comes from the loopback address; the per-address test sets its own.
    c.m_nMaxConnectionsPerAddress = 0;
    c.m_nMaxHandshakesPerAddress = 0;
    c.m_bIoUring = TestsIoUring();
    return c;
}

// A real server on an ephemeral loopback port.
class TestServer {
public:
    explicit TestServer(roomserver::ServerConfig config = TestServerConfig())
        : m_Server(std::move(config)) {
        std::string error;
        m_bStarted = m_Server.Start(error);
        m_strError = error;
    }
    bool Started() const { return m_bStarted; }
    const std::string& Error() const { return m_strError; }
    uint16_t Port() const { return m_Server.Port(); }
    roomserver::RoomServer& Server() { return m_Server; }

private:
    roomserver::RoomServer m_Server;
    bool m_bStarted = false;
    std::string m_strError;
};

inline RoomSettings TestSettings(uint16_t port) {
    RoomSettings s;
    s.m_nPort = port;
    s.m_nConnectTimeoutMs = 2000;
    s.m_nHeartbeatIntervalMs = 100;
    s.m_nTimeoutMs = 3000;
    return s;
}

struct Bot {
    explicit Bot(RoomSettings settings) : m_Client(std::move(settings)) {
        m_Client.AddCallbackTarget(m_Rec);
    }
    ~Bot() { m_Client.RemoveCallbackTarget(m_Rec); }
    RoomClient m_Client;
    Recorder m_Rec;
};

// Dispatches every bot until the condition holds or the deadline passes. The deadline only
// bounds a failure: on a loaded machine (the sanitizer build on two cores beside the
// multi-process tests) a few seconds are not enough for what normally takes milliseconds.
inline bool PumpUntil(const std::vector<Bot*>& bots, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        for (Bot* b : bots) {
            b->m_Client.Dispatch();
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Keeps dispatching for a while so that anything wrongly sent would have arrived.
inline void PumpFor(const std::vector<Bot*>& bots, std::chrono::milliseconds duration) {
    PumpUntil(
        bots, [] { return false; }, duration);
}

inline Hashtable Table(std::initializer_list<std::pair<std::string, Value>> entries) {
    Hashtable t;
    for (const auto& [k, v] : entries) {
        t.Set(k, v);
    }
    return t;
}

}  // namespace roomtest
