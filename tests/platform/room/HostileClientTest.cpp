// Faults found by a hostile client, each reproduced against a real server in-process.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include <boost/beast/http.hpp>

#include "RawClient.h"
#include "RoomTestSupport.h"
#include "platform/core/Log.h"
#include "platform/room/ClientConnection.h"

using namespace roomtest;
using namespace std::chrono_literals;
using platform::wire::E_OP;
using platform::wire::Frame;

namespace {

// Added to a disconnect cause to get the close code the tests expect on the socket.
constexpr int kCloseCodeBase = 4000;

int CloseCodeOf(E_DISCONNECT_CAUSE cause) {
    return kCloseCodeBase + static_cast<int>(cause);
}

// The default application id is the one the test server accepts; tests pass another to be refused
// with INVALID_APPLICATION.
Frame Hello(const std::string& nickname, const std::string& appId = "napoleon") {
    return Frame{
        E_OP::HELLO,
        {Value(platform::wire::Protocol::VERSION), Value(appId), Value("1.0"), Value(nickname)}};
}

Frame Create(const std::string& name, uint8_t maxPlayers = 5) {
    return Frame{E_OP::CREATE_ROOM, {Value(name), Value(maxPlayers), Value(true), Value(true)}};
}

// Many connections that each hold a room open, cheaply: they share one network context.
class RoomHolders {
public:
    RoomHolders(uint16_t port, int count) : m_Context(2) {
        // Hundreds connecting at once, on a loaded machine: patient, and with a calm heartbeat.
        auto settings = TestSettings(port);
        settings.m_nConnectTimeoutMs = 30000;
        settings.m_nHeartbeatIntervalMs = 1000;
        for (int i = 0; i < count; ++i) {
            // The create request is sent without waiting for the connection to be ready, so the
            // constructor returns before the rooms exist. Callers wait for the server's room count
            // instead.
            auto c = ClientConnection::Open(m_Context, settings,
                                            Hello("holder" + std::to_string(i)), {});
            c->Send(Create("room-" + std::to_string(i)));
            m_Connections.push_back(std::move(c));
        }
    }
    ~RoomHolders() {
        for (auto& c : m_Connections) {
            c->Close();
        }
    }

private:
    // Declared before the connections, so it is destroyed after they have been released.
    NetworkContext m_Context;
    std::vector<std::shared_ptr<ClientConnection>> m_Connections;
};

// About 12 KB of data within the string limit of 4 KB.
Value Blob(char fill = 'x') {
    Hashtable t;
    for (int i = 0; i < 3; ++i) {
        t.Set("part" + std::to_string(i), Value(std::string(4000, fill)));
    }
    return Value(t);
}

// Polls from the calling thread without pumping any client, so it suits conditions that the server
// reaches by itself. The condition is tested before the deadline, hence at least once even with a
// limit of zero.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A master client that has created the room "busy", which lasts as long as the master stays in it.
struct Room {
    explicit Room(TestServer& server) : m_Master(TestSettings(server.Port())) {
        m_Master.m_Client.Connect("master");
        // A constructor cannot use the ASSERT macros, so the outcome is kept in a flag that each
        // test asserts. The chain stops at the first step that fails.
        m_bReady =
            PumpUntil({&m_Master}, [&] { return m_Master.m_Client.IsConnectedAndReady(); }) &&
            m_Master.m_Client.CreateRoom("busy") &&
            PumpUntil({&m_Master}, [&] { return m_Master.m_Client.InRoom(); });
    }
    Bot m_Master;
    bool m_bReady = false;
};

TEST(HostileClientTest, TheLobbyListsEveryRoomInPagesTheClientAccepts) {
    platform::LogCapture quiet;
    TestServer server;
    ASSERT_TRUE(server.Started());
    constexpr int kRooms = 300;
    RoomHolders holders(server.Port(), kRooms);
    // The holders connect in the background; joining the lobby sooner would make the list depend
    // on timing.
    ASSERT_TRUE(WaitFor([&] { return server.Server().Stats().m_nRooms == kRooms; }, 30s));

    Bot viewer(TestSettings(server.Port()));
    viewer.m_Client.Connect("viewer");
    ASSERT_TRUE(PumpUntil({&viewer}, [&] { return viewer.m_Client.IsConnectedAndReady(); }));
    viewer.m_Client.JoinLobby();
    std::set<std::string> listed;
    // The list comes in several pages, so names are gathered over many pumps. The set makes it
    // harmless to see the same room again.
    ASSERT_TRUE(PumpUntil({&viewer}, [&] {
        for (const auto& room : viewer.m_Rec.m_Rooms) {
            listed.insert(room.m_strName);
        }
        return listed.size() == kRooms;
    }));
    EXPECT_TRUE(viewer.m_Rec.m_Disconnects.empty());
    // Changes after the list still reach the lobby.
    Room late(server);
    ASSERT_TRUE(late.m_bReady);
    EXPECT_TRUE(PumpUntil({&viewer}, [&] {
        return std::any_of(viewer.m_Rec.m_Rooms.begin(), viewer.m_Rec.m_Rooms.end(),
                           [](const RoomInfo& r) { return r.m_strName == "busy"; });
    }));
}

TEST(HostileClientTest, LobbyLoopsAreChargedByThePagesTheyCostAndRoomsKeepRunning) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    // The hundred frames a looper sends stay below this burst of 200, so only a charge for the
    // pages can trip the limit: 50 joins at 19 pages are 950.
    config.m_fRateMessagesPerSecond = 100;
    config.m_fRateBurst = 200;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    RoomHolders holders(server.Port(), 300);
    ASSERT_TRUE(WaitFor([&] { return server.Server().Stats().m_nRooms == 300; }, 30s));
    Room room(server);
    ASSERT_TRUE(room.m_bReady);

    // Forty clients loop: fifty joins and leaves are a hundred frames each, half the burst;
    // but each join sends the whole list of 19 pages. Meanwhile the room goes on.
    constexpr int kLoopers = 40;
    std::vector<std::unique_ptr<RawClient>> loopers;
    // The greetings are finished before any thread starts. A failed ASSERT returns from the test,
    // which with a joinable thread in the vector would terminate the process.
    for (int i = 0; i < kLoopers; ++i) {
        loopers.push_back(std::make_unique<RawClient>(server.Port()));
        ASSERT_TRUE(loopers.back()->Hello("looper" + std::to_string(i)));
    }
    std::vector<std::thread> threads;
    for (auto& looper : loopers) {
        threads.emplace_back([&looper] {
            for (int i = 0; i < 50; ++i) {
                looper->Send({E_OP::JOIN_LOBBY, {}});
                looper->Send({E_OP::LEAVE_LOBBY, {}});
            }
            // Reads on to the end of the connection, which is where the notice and close code
            // checked below come from.
            looper->ReadToEnd();
        });
    }
    // Raised while the loopers flood the server. The master receives its own events, so 20 of them
    // coming back show that the room is still served.
    for (int i = 0; i < 20; ++i) {
        room.m_Master.m_Client.RaiseEvent(1, Value(int32_t{i}));
        PumpFor({&room.m_Master}, 5ms);
    }
    // EXPECT and not ASSERT, since the threads still have to be joined.
    EXPECT_TRUE(
        PumpUntil({&room.m_Master}, [&] { return room.m_Master.m_Rec.m_Events.size() == 20; }));
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& looper : loopers) {
        EXPECT_EQ(looper->Ended().m_Notice, E_DISCONNECT_CAUSE::RATE_LIMITED);
        EXPECT_EQ(looper->Ended().m_nCloseCode, CloseCodeOf(E_DISCONNECT_CAUSE::RATE_LIMITED));
    }
    EXPECT_TRUE(room.m_Master.m_Rec.m_Disconnects.empty());
}

TEST(HostileClientTest, MembersThatDoNotReadAreDroppedWithTheirNoticeWithinTheBudget) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    // One megabyte per connection times 30 readers is about 30 MB, well under the 64 MB budget, so
    // it is the queue limit of each connection that has to act first.
    config.m_nMaxQueuedBytes = 1024 * 1024;
    config.m_nMemoryBudgetMb = 64;
    config.m_nClientTimeoutMs = 60000;  // not read, not silent: the backlog is what drops them
    config.m_nMaxPlayersPerRoom = 40;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Bot master(TestSettings(server.Port()));
    master.m_Client.Connect("master");
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Client.IsConnectedAndReady(); }));
    master.m_Client.CreateRoom("heavy", RoomOptions{40, true, true});
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Client.InRoom(); }));
    const Value blob = Blob();
    for (int i = 0; i < 16; ++i) {
        master.m_Client.Instantiate("Card", blob);
    }
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Client.Objects().size() == 16; }));

    constexpr int kReaders = 30;
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < kReaders; ++i) {
        // These clients join and then read nothing until the server has dropped them.
        idle.push_back(std::make_unique<RawClient>(server.Port(), 4096));
        ASSERT_TRUE(idle.back()->Hello("idle" + std::to_string(i)));
        idle.back()->Send({E_OP::JOIN_ROOM, {Value("heavy")}});
    }
    ASSERT_TRUE(PumpUntil({&master}, [&] {
        // The readers and the master itself.
        return master.m_Client.CurrentRoom()->m_Players.size() == kReaders + 1;
    }));
    // Each event is 12 KB to every member: a megabyte each after a hundred, and the kernel's
    // buffers take only so much.
    int sent = 0;
    // Ends when the master is the last connection, or after 1000 events so that a server which
    // drops nobody fails the test instead of hanging it.
    for (; sent < 1000 && server.Server().Stats().m_nConnections > 1; ++sent) {
        master.m_Client.RaiseEvent(2, blob);
        PumpFor({&master}, 1ms);
    }
    ASSERT_TRUE(WaitFor([&] { return server.Server().Stats().m_nConnections == 1; }))
        << sent << " events, " << server.Server().Stats().m_nConnections << " connections, "
        << server.Server().Stats().m_nQueuedBytes << " bytes queued";
    // Reading begins after the drops, so the notice and the close frame must have been left where
    // a late reader still finds them.
    std::vector<std::thread> readers;
    for (auto& reader : idle) {
        readers.emplace_back([&reader] { reader->ReadToEnd(); });
    }
    for (auto& t : readers) {
        t.join();
    }
    for (const auto& reader : idle) {
        EXPECT_EQ(reader->Ended().m_Notice, E_DISCONNECT_CAUSE::SLOW_CONNECTION);
        EXPECT_EQ(reader->Ended().m_nCloseCode, CloseCodeOf(E_DISCONNECT_CAUSE::SLOW_CONNECTION));
    }
    const auto stats = server.Server().Stats();
    // The peak covers the whole run, including the moment when the backlogs were largest, which
    // the current usage would no longer show.
    EXPECT_LT(stats.m_nMemoryPeak, stats.m_nMemoryLimit);
    EXPECT_EQ(stats.Closes(E_DISCONNECT_CAUSE::SLOW_CONNECTION), static_cast<uint64_t>(kReaders));
    EXPECT_TRUE(master.m_Client.InRoom());
    EXPECT_TRUE(master.m_Rec.m_Disconnects.empty());
}

// A client closed while far behind its backlog, reading it slower than the close allows: what
// it has not taken by then is dropped, and the notice and the close frame still reach it. (A
// lobby join-and-leave loop on a busy machine is such a client: its notice waits behind the
// pages of every join it made.)
TEST(HostileClientTest, AClientClosedBehindABacklogItCannotTakeInTimeStillGetsItsNotice) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    // How long the close waits for the backlog to drain; also how long the backlog may build
    // up before the close, which a busy machine may take seconds to do.
    config.m_nWriteTimeoutMs = 6000;
    // Large enough for the whole backlog of about 9.6 MB, so that the client is not dropped as
    // slow before it says goodbye.
    config.m_nMaxQueuedBytes = 64 * 1024 * 1024;
    config.m_nClientTimeoutMs = 60000;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Room room(server);
    ASSERT_TRUE(room.m_bReady);
    RawClient late(server.Port(), 4096);
    ASSERT_TRUE(late.Hello("late"));
    late.Send({E_OP::JOIN_ROOM, {Value("busy")}});
    ASSERT_TRUE(PumpUntil({&room.m_Master}, [&] {
        return room.m_Master.m_Client.CurrentRoom()->m_Players.size() == 2;
    }));

    // Ten megabytes of events queued for it, far more than the kernel's buffers hold, then its
    // goodbye: the notice is queued behind them all.
    const Value blob = Blob();
    constexpr int kEvents = 800;
    // 800 events of 12,000 bytes are 9.6 MB. They are raised without pumping in between and go out
    // during the wait below.
    for (int i = 0; i < kEvents; ++i) {
        room.m_Master.m_Client.RaiseEvent(2, blob);
    }
    // The goodbye must not overtake the events, so the test first waits until more than 4 MB are
    // queued on the server.
    ASSERT_TRUE(PumpUntil({&room.m_Master}, [&] {
        return server.Server().Stats().m_nQueuedBytes > 4 * 1024 * 1024;
    }));
    late.Send({E_OP::BYE, {}});
    // Four seconds before it reads at all, then 5 ms a frame: the whole backlog would take
    // eight seconds, what the kernel holds of it less than one.
    std::this_thread::sleep_for(4s);
    // At 5 ms a frame the 800 events would take 4 s on top of the 4 s already slept, beyond the 6
    // s the close allows. The reader must still get the notice.
    const auto& end = late.ReadToEnd(5ms);
    EXPECT_EQ(end.m_Notice, E_DISCONNECT_CAUSE::DISCONNECT_BY_CLIENT);
    EXPECT_EQ(end.m_nCloseCode, CloseCodeOf(E_DISCONNECT_CAUSE::DISCONNECT_BY_CLIENT))
        << end.m_strError;
    // Fewer bytes than the events hold together proves that part of the backlog was dropped and
    // not simply delivered late.
    EXPECT_LT(late.BytesRead(), static_cast<std::size_t>(kEvents) * 12000);
    EXPECT_TRUE(room.m_Master.m_Rec.m_Disconnects.empty());
}

TEST(HostileClientTest, ASlowMemberIsDroppedWithItsNoticeAndRemovalsOfNothingCostNothing) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    // Room for about ten of the 12 KB changes, so a slow reader reaches the limit quickly.
    config.m_nMaxQueuedBytes = 128 * 1024;
    config.m_nClientTimeoutMs = 60000;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Room room(server);
    ASSERT_TRUE(room.m_bReady);
    Bot member(TestSettings(server.Port()));
    member.m_Client.Connect("member");
    ASSERT_TRUE(PumpUntil({&member}, [&] { return member.m_Client.IsConnectedAndReady(); }));
    member.m_Client.JoinRoom("busy");
    ASSERT_TRUE(PumpUntil({&member}, [&] { return member.m_Client.InRoom(); }));

    // Removing keys that are not there changes nothing, so nobody is sent anything.
    Hashtable removals;
    // An empty Value asks for the removal of its key. The letter repeats after 26 keys, so the
    // appended index is what keeps the 60 names distinct; together they weigh about 12 KB a
    // request.
    for (int i = 0; i < 60; ++i) {
        removals.Set(std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i),
                     Value());
    }
    for (int i = 0; i < 20; ++i) {
        room.m_Master.m_Client.SetRoomProperties(removals);
    }
    // A real change sent after the removals serves as a marker: once the member has it, the
    // removals before it have been handled, and exactly one recorded change means they sent
    // nothing.
    room.m_Master.m_Client.SetRoomProperties(Table({{"phase", Value(uint8_t{1})}}));
    ASSERT_TRUE(
        PumpUntil({&room.m_Master, &member}, [&] { return member.m_Rec.Has("room \"phase\""); }));
    EXPECT_EQ(member.m_Rec.m_RoomChanges.size(), 1u);

    // A member on a slow link, reading about 64 KB a second, cannot keep up with 12 KB
    // changes forty times a second.
    RawClient slow(server.Port(), 8192);
    ASSERT_TRUE(slow.Hello("slow"));
    slow.Send({E_OP::JOIN_ROOM, {Value("busy")}});
    // Finished on this thread before the reader thread starts to use the same client.
    ASSERT_TRUE(slow.ReadUntil(E_OP::JOIN_COMPLETE));
    // Once dropped it may read what is left at any pace.
    std::atomic<bool> done{false};
    std::thread reader([&] {
        // One 12 KB frame each 190 ms is about 63 KB a second. The delay goes away as soon as the
        // server has counted the drop, so the rest is read at full speed.
        while (slow.Read()) {
            if (server.Server().Stats().Closes(E_DISCONNECT_CAUSE::SLOW_CONNECTION) == 0) {
                std::this_thread::sleep_for(190ms);
            }
        }
        done = true;
    });
    // Stops as soon as the reader has seen the end. The fill letter moves on with i, so
    // consecutive values differ and each one is a real change.
    for (int i = 0; i < 400 && !done; ++i) {
        room.m_Master.m_Client.SetRoomProperties(
            Table({{"blob", Blob(static_cast<char>('a' + i % 26))}}));
        PumpFor({&room.m_Master, &member}, 5ms);
    }
    // The result in slow is written by the reader thread and may be read here only after the join.
    reader.join();
    EXPECT_EQ(slow.Ended().m_Notice, E_DISCONNECT_CAUSE::SLOW_CONNECTION);
    EXPECT_EQ(slow.Ended().m_nCloseCode, CloseCodeOf(E_DISCONNECT_CAUSE::SLOW_CONNECTION));
    EXPECT_TRUE(member.m_Client.InRoom());
}

TEST(HostileClientTest, WebSocketPingsAreChargedLikeFrames) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    config.m_fRateMessagesPerSecond = 20;
    config.m_fRateBurst = 10;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    RawClient pinger(server.Port());
    ASSERT_TRUE(pinger.Hello("pinger"));
    // With a burst of 10 and 20 more a second, 200 pings pass the limit unless they take over nine
    // seconds. The loop also ends when a ping can no longer be sent.
    for (int i = 0; i < 200 && pinger.Ping(); ++i) {
    }
    const auto& end = pinger.ReadToEnd();
    EXPECT_EQ(end.m_Notice, E_DISCONNECT_CAUSE::RATE_LIMITED);
    EXPECT_EQ(end.m_nCloseCode, CloseCodeOf(E_DISCONNECT_CAUSE::RATE_LIMITED));
}

TEST(HostileClientTest, UnfinishedHandshakesCountAgainstTheCaps) {
    platform::LogCapture quiet;
    // A limit of 0 switches that cap off, so each case has a single cap that two open sockets can
    // fill.
    struct Case {
        const char* m_pName;
        std::size_t m_nMaxConnections;
        std::size_t m_nPerAddress;
        std::size_t m_nHandshakesPerAddress;
        E_DISCONNECT_CAUSE m_eExpected;
    };
    // Two sockets that never start their handshake, then a well-behaved client.
    const Case cases[] = {
        {"connection cap", 2, 0, 0, E_DISCONNECT_CAUSE::SERVER_FULL},
        {"per-address connections", 100, 2, 0, E_DISCONNECT_CAUSE::CONNECT_FAILED},
        {"per-address handshakes", 100, 0, 2, E_DISCONNECT_CAUSE::CONNECT_FAILED},
    };
    for (const Case& c : cases) {
        auto config = TestServerConfig();
        config.m_nMaxConnections = c.m_nMaxConnections;
        config.m_nMaxConnectionsPerAddress = c.m_nPerAddress;
        config.m_nMaxHandshakesPerAddress = c.m_nHandshakesPerAddress;
        TestServer server(config);
        ASSERT_TRUE(server.Started());
        boost::asio::io_context io;
        // Connected at the TCP level but silent. The vector keeps the sockets open to the end of
        // the case, so they go on occupying their places.
        std::vector<boost::asio::ip::tcp::socket> silent;
        for (int i = 0; i < 2; ++i) {
            silent.emplace_back(io);
            silent.back().connect({boost::asio::ip::make_address("127.0.0.1"), server.Port()});
        }
        // Both must be counted before the next client arrives, or it might be let in ahead of
        // them.
        ASSERT_TRUE(WaitFor([&] { return server.Server().Stats().m_nHandshakes == 2; }))
            << c.m_pName;
        Bot late(TestSettings(server.Port()));
        late.m_Client.Connect("late");
        ASSERT_TRUE(PumpUntil({&late}, [&] { return !late.m_Rec.m_Disconnects.empty(); }))
            << c.m_pName;
        const auto cause = late.m_Rec.m_Disconnects.back();
        // At the connection cap the client is told the cause. At the per-address caps the socket
        // is closed without a message, so the server's own counter has to confirm the refusal.
        if (c.m_eExpected == E_DISCONNECT_CAUSE::SERVER_FULL) {
            EXPECT_EQ(cause, E_DISCONNECT_CAUSE::SERVER_FULL) << c.m_pName;
        } else {
            // Closed before any handshake: the client cannot tell a refusal from a failure.
            EXPECT_TRUE(cause == E_DISCONNECT_CAUSE::CONNECT_FAILED ||
                        cause == E_DISCONNECT_CAUSE::CONNECTION_LOST)
                << c.m_pName << ": " << NameOf(cause);
            EXPECT_GE(server.Server().Stats().m_nRefusedAtAccept, 1u) << c.m_pName;
        }
    }
}

TEST(HostileClientTest, NamesWithControlFormatOrBidirectionalCharactersAreRefused) {
    platform::LogCapture quiet;
    TestServer server;
    ASSERT_TRUE(server.Started());
    // C1 control, right-to-left override, zero-width space, line separator.
    for (const char* name : {"a\xC2\x85z", "a\xE2\x80\xAEz", "a\xE2\x80\x8Bz", "a\xE2\x80\xA8z"}) {
        // A bad nickname costs the connection, so the room name needs a second client with a good
        // nickname; for that one the refusal is a room error.
        Bot nick(TestSettings(server.Port()));
        nick.m_Client.Connect(name);
        ASSERT_TRUE(PumpUntil({&nick}, [&] { return !nick.m_Rec.m_Disconnects.empty(); }));
        EXPECT_EQ(nick.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::INVALID_NICKNAME);

        Bot host(TestSettings(server.Port()));
        host.m_Client.Connect("host");
        ASSERT_TRUE(PumpUntil({&host}, [&] { return host.m_Client.IsConnectedAndReady(); }));
        host.m_Client.CreateRoom(name);
        ASSERT_TRUE(PumpUntil({&host}, [&] { return !host.m_Rec.m_RoomErrors.empty(); }));
        EXPECT_EQ(host.m_Rec.m_RoomErrors.back(), E_ROOM_ERROR::INVALID_NAME);
    }
    EXPECT_EQ(server.Server().Stats().m_nRooms, 0u);
}

TEST(HostileClientTest, OutsideTextCannotForgeLogLines) {
    platform::LogCapture capture;
    TestServer server;
    ASSERT_TRUE(server.Started());
    RawClient forger(server.Port());
    // The application id carries a line break followed by text shaped like a log line of its own.
    forger.Send(Hello("n", "napoleon\n[INFO] connection 1 greeted as 'admin'"));
    EXPECT_EQ(forger.ReadToEnd().m_Notice, E_DISCONNECT_CAUSE::INVALID_APPLICATION);
    // The client may see its notice before the line has been logged, so the log is polled.
    ASSERT_TRUE(WaitFor([&] {
        const auto lines = capture.Infos();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("unknown application") != std::string::npos;
        });
    }));
    for (const auto& line : capture.Infos()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        if (line.find("unknown application") != std::string::npos) {
            // The line break must show up as the four characters \x0A, with the rest of the id
            // still on the same line.
            EXPECT_NE(line.find("napoleon\\x0A[INFO]"), std::string::npos) << line;
        }
    }
}

TEST(HostileClientTest, IdsAreNeverHandedOutTwice) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    // With 3 as the last id, a fourth object and a fourth actor are already out of range.
    config.m_nLastId = 3;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Room room(server);
    ASSERT_TRUE(room.m_bReady);
    Bot& master = room.m_Master;
    for (int i = 0; i < 3; ++i) {
        master.m_Client.Instantiate("Card", Value(int32_t{i}));
    }
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Client.Objects().size() == 3; }));
    // Frees object 1 but not its number. The next Instantiate is therefore refused, and of the
    // three objects two are left.
    master.m_Client.DestroyObject(1);
    master.m_Client.Instantiate("Card", Value(int32_t{4}));
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Rec.Has("refused INSTANTIATE"); }));
    EXPECT_EQ(master.m_Client.Objects().size(), 2u);

    // Actors 2 and 3 come and go; a fourth would need a number the room has used.
    for (int i = 0; i < 2; ++i) {
        // The guest goes out of scope at the end of each round, which gives up its place but not
        // its actor number.
        Bot guest(TestSettings(server.Port()));
        guest.m_Client.Connect("guest");
        ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.m_Client.IsConnectedAndReady(); }));
        guest.m_Client.JoinRoom("busy");
        ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.m_Client.InRoom(); }));
    }
    Bot last(TestSettings(server.Port()));
    last.m_Client.Connect("last");
    ASSERT_TRUE(PumpUntil({&last}, [&] { return last.m_Client.IsConnectedAndReady(); }));
    last.m_Client.JoinRoom("busy");
    ASSERT_TRUE(PumpUntil({&last}, [&] { return !last.m_Rec.m_RoomErrors.empty(); }));
    // Both guests are gone by now, so the refusal comes from the numbers being used up and not
    // from the members present.
    EXPECT_EQ(last.m_Rec.m_RoomErrors.back(), E_ROOM_ERROR::ROOM_FULL);
}

TEST(HostileClientTest, AtTheMemoryBudgetNewConnectionsRoomsAndJoinsAreRefused) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    // 80% of 16 MB is about 13.4 million bytes. 1200 objects of 12,000 bytes hold 14.4 million,
    // which is above that and still below the full 16.8 million.
    config.m_nMemoryBudgetMb = 16;
    // Above the 1200 objects the master creates, so that the memory limit is met first.
    config.m_nMaxObjectsPerMember = 2000;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Room room(server);
    ASSERT_TRUE(room.m_bReady);
    // Connected while there is still room, because new connections are refused later. It then
    // tries the two requests an existing connection can make.
    Bot guest(TestSettings(server.Port()));
    guest.m_Client.Connect("guest");
    ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.m_Client.IsConnectedAndReady(); }));
    // 1,200 objects of 12 KB: past 80% of 16 MB, short of all of it.
    const Value blob = Blob();
    for (int i = 0; i < 1200; ++i) {
        room.m_Master.m_Client.Instantiate("Card", blob);
    }
    ASSERT_TRUE(PumpUntil(
        {&room.m_Master}, [&] { return room.m_Master.m_Client.Objects().size() == 1200; }, 20s));

    guest.m_Client.JoinRoom("busy");
    ASSERT_TRUE(PumpUntil({&guest}, [&] { return !guest.m_Rec.m_RoomErrors.empty(); }));
    EXPECT_EQ(guest.m_Rec.m_RoomErrors.back(), E_ROOM_ERROR::SERVER_BUSY);
    guest.m_Client.CreateRoom("another");
    ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.m_Rec.m_RoomErrors.size() == 2; }));
    EXPECT_EQ(guest.m_Rec.m_RoomErrors.back(), E_ROOM_ERROR::SERVER_BUSY);
    Bot late(TestSettings(server.Port()));
    late.m_Client.Connect("late");
    ASSERT_TRUE(PumpUntil({&late}, [&] { return !late.m_Rec.m_Disconnects.empty(); }));
    EXPECT_EQ(late.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::SERVER_BUSY);
    // Refusing newcomers must leave the members already inside alone.
    EXPECT_TRUE(room.m_Master.m_Client.InRoom());
}

// Makes one blocking request and returns the status, a space and the body, such as "200 ok\n". No
// error code is passed, so a network failure throws and fails the calling test. The 11 stands for
// HTTP/1.1.
std::string HttpGet(uint16_t port, const std::string& target) {
    namespace http = boost::beast::http;
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    http::request<http::empty_body> request(http::verb::get, target, 11);
    request.set(http::field::host, "127.0.0.1");
    http::write(socket, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return std::to_string(response.result_int()) + " " + response.body();
}

TEST(HostileClientTest, TheMetricsEndpointIsOffByDefaultAndCountsRefusalsByCause) {
    platform::LogCapture quiet;
    {
        TestServer off;
        ASSERT_TRUE(off.Started());
        EXPECT_EQ(off.Server().MetricsPort(), 0);
    }
    auto config = TestServerConfig();
    // A configured 0 turns the endpoint on with a port chosen by the system, while a reported port
    // of 0 means that it is off.
    config.m_MetricsPort = 0;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    ASSERT_NE(server.Server().MetricsPort(), 0);
    EXPECT_EQ(HttpGet(server.Server().MetricsPort(), "/health"), "200 ok\n");
    // Refused for its application id, which gives the close counter its single INVALID_APPLICATION
    // entry. Having left, it does not appear in the connection count of 1 either.
    RawClient stranger(server.Port());
    stranger.Send(Hello("n", "elsewhere"));
    EXPECT_EQ(stranger.ReadToEnd().m_Notice, E_DISCONNECT_CAUSE::INVALID_APPLICATION);
    Room room(server);
    ASSERT_TRUE(room.m_bReady);
    const std::string metrics = HttpGet(server.Server().MetricsPort(), "/metrics");
    // The whole "name value" line is matched where the value is known. Queued bytes vary, so there
    // the name alone is looked for.
    for (const char* expected :
         {"napoleon_room_connections 1\n", "napoleon_room_rooms 1\n",
          "napoleon_room_closes_total{cause=\"INVALID_APPLICATION\"} 1\n",
          "napoleon_room_queued_bytes ", "napoleon_room_log_lines_dropped_total 0\n"}) {
        EXPECT_NE(metrics.find(expected), std::string::npos) << expected << "\n" << metrics;
    }
    // Compares the status alone, whatever the body says.
    EXPECT_EQ(HttpGet(server.Server().MetricsPort(), "/other").substr(0, 3), "404");
}

}  // namespace
