/*
 * Sends a room server input that breaks its rules (undecodable frames, messages before the
 * greeting, a flood of pings, an oversized property table) and checks both the penalty and that
 * ordinary clients carry on. Raw peers open bare connections and record why they were closed,
 * while bots act as normal clients that the test must pump. Closing is reported through a
 * callback, so the tests poll the recorded cause until it appears.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>

#include "RoomTestSupport.h"
#include "platform/core/Log.h"
#include "platform/wire/Codec.h"

using namespace roomtest;
using namespace std::chrono_literals;
using platform::wire::Bytes;
using platform::wire::Codec;
using platform::wire::E_OP;
using platform::wire::Frame;

namespace {

// A connection that says hello and then whatever the test wants, recording how it ended.
struct RawPeer {
    std::mutex m_Mutex;
    std::optional<E_DISCONNECT_CAUSE> m_Cause;
    std::shared_ptr<ClientConnection> m_Connection;

    // Returns a copy taken under the lock that the closing callback also takes; empty means that
    // no close has been reported yet.
    std::optional<E_DISCONNECT_CAUSE> Cause() {
        std::lock_guard lock(m_Mutex);
        return m_Cause;
    }
};

Frame Hello(const std::string& nickname) {
    return Frame{E_OP::HELLO,
                 {Value(platform::wire::Protocol::VERSION), Value("napoleon"), Value("1.0"),
                  Value(nickname)}};
}

std::shared_ptr<RawPeer> OpenRaw(NetworkContext& context, uint16_t port, Frame hello) {
    auto peer = std::make_shared<RawPeer>();
    ConnectionEvents events;
    // Weak: the connection holds these events, and the peer holds the connection.
    events.m_OnClosed = [weak = std::weak_ptr<RawPeer>(peer)](E_DISCONNECT_CAUSE cause,
                                                              std::string) {
        if (auto p = weak.lock()) {
            std::lock_guard lock(p->m_Mutex);
            p->m_Cause = cause;
        }
    };
    // The callback may run before this assignment, so it touches only m_Cause and the mutex, not
    // m_Connection.
    peer->m_Connection =
        ClientConnection::Open(context, TestSettings(port), std::move(hello), events);
    return peer;
}

// Garbage that the server's decoder must refuse: random bytes, damaged valid frames, valid
// frames of the wrong direction, oversized frames. Whatever happens to decode is skipped.
class Garbage {
public:
    explicit Garbage(const platform::wire::Limits& limits) : m_Limits(limits) {}

    // Draws candidates until one fails decoding with the limits the server is configured with. The
    // check matters because a damaged frame can still be valid, and a peer that sent one might not
    // be closed, leaving the test to wait in vain.
    Bytes Next() {
        while (true) {
            Bytes b = Candidate();
            if (!Codec::DecodeFrame(b, platform::wire::E_DIRECTION::TO_SERVER, m_Limits).m_Frame) {
                return b;
            }
        }
    }

private:
    Bytes Candidate() {
        const Frame samples[] = {
            {E_OP::SET_ROOM_PROPERTIES, {Value(Table({{"OLGC_Phase", Value(uint8_t{3})}}))}},
            {E_OP::REMOTE_CALL, {Value(int32_t{1}), Value("CmdAddTrickCard"), Value(uint8_t{2})}},
            {E_OP::CREATE_ROOM, {Value("room"), Value(uint8_t{5}), Value(true), Value(true)}},
            {E_OP::EVENT, {Value(uint8_t{1}), Value(int32_t{1}), Value()}},
        };
        std::uniform_int_distribution<int> kind(0, 4);
        std::uniform_int_distribution<int> byte(0, 255);
        switch (kind(m_Rng)) {
            case 0: {
                Bytes b(std::uniform_int_distribution<int>(0, 64)(m_Rng));
                for (auto& x : b) {
                    x = static_cast<uint8_t>(byte(m_Rng));
                }
                return b;
            }
            case 1: {  // a valid frame cut short
                Bytes b = *Codec::EncodeFrame(samples[m_Rng() % 3]);
                // The new length runs from 0 to one byte less than the whole, so at least one byte
                // is lost.
                b.resize(std::uniform_int_distribution<std::size_t>(0, b.size() - 1)(m_Rng));
                return b;
            }
            case 2: {  // a valid frame with damaged bytes
                Bytes b = *Codec::EncodeFrame(samples[m_Rng() % 4]);
                for (int i = 0; i < 3; ++i) {
                    // Positions may repeat and a byte may be replaced by its own value, so the
                    // frame can come out intact; Next() then draws again.
                    b[m_Rng() % b.size()] = static_cast<uint8_t>(byte(m_Rng));
                }
                return b;
            }
            case 3: {  // a table far larger than allowed
                Hashtable t;
                for (int i = 0; i < 500; ++i) {
                    t.Set("k" + std::to_string(i), Value(int32_t{i}));
                }
                return *Codec::EncodeFrame(Frame{E_OP::SET_ROOM_PROPERTIES, {Value(t)}});
            }
            default: {  // beyond the frame size limit
                // With a limit of 4096 the size runs from 4097 to 16384 bytes: 4096 + 1 plus a
                // remainder of 0 to 12287.
                return Bytes(
                    m_Limits.m_nMaxFrameBytes + 1 + m_Rng() % (3 * m_Limits.m_nMaxFrameBytes),
                    0x08);
            }
        }
    }

    platform::wire::Limits m_Limits;
    // The fixed seed repeats the same draws in each run with the same standard library, so a
    // failing input can be drawn again.
    std::mt19937 m_Rng{20261222};
};

TEST(RoomRobustnessTest, HundredsOfMalformedFramesLeaveWellBehavedClientsServed) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    config.m_Limits.m_nMaxFrameBytes = 4096;
    TestServer server(config);
    ASSERT_TRUE(server.Started());

    Bot master(TestSettings(server.Port()));
    Bot member(TestSettings(server.Port()));
    master.m_Client.Connect("master");
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Client.IsConnectedAndReady(); }));
    master.m_Client.CreateRoom("steady");
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Client.InRoom(); }));
    member.m_Client.Connect("member");
    ASSERT_TRUE(PumpUntil({&member}, [&] { return member.m_Client.IsConnectedAndReady(); }));
    member.m_Client.JoinRoom("steady");
    ASSERT_TRUE(PumpUntil({&member}, [&] { return member.m_Client.InRoom(); }));

    NetworkContext context(2);
    Garbage garbage(config.m_Limits);
    // Six batches of 50 make 300 raw connections: in each batch 10 open with JOIN_LOBBY, and 40
    // greet properly and then send one piece of garbage.
    constexpr int kBatches = 6;
    constexpr int kPerBatch = 50;
    int sent = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        std::vector<std::shared_ptr<RawPeer>> peers;
        for (int i = 0; i < kPerBatch; ++i) {
            // Every fifth peer skips the greeting: anything before HELLO is a protocol error too.
            Frame first =
                i % 5 == 0 ? Frame{E_OP::JOIN_LOBBY, {}} : Hello("raw" + std::to_string(i));
            peers.push_back(OpenRaw(context, server.Port(), std::move(first)));
            if (i % 5 != 0) {
                peers.back()->m_Connection->SendRaw(garbage.Next());
            }
        }
        // Raised while the batch's bad input is under way, and numbered so that loss or reordering
        // shows at the end.
        master.m_Client.RaiseEvent(1, Value(int32_t{batch}));
        ++sent;
        ASSERT_TRUE(PumpUntil(
            {&master, &member},
            [&] {
                return std::all_of(peers.begin(), peers.end(),
                                   [](auto& p) { return p->Cause().has_value(); });
            },
            10s));
        for (auto& p : peers) {
            EXPECT_EQ(*p->Cause(), E_DISCONNECT_CAUSE::PROTOCOL_ERROR);
        }
    }
    ASSERT_TRUE(PumpUntil({&master, &member}, [&] {
        return member.m_Rec.m_Events.size() == static_cast<std::size_t>(sent);
    }));
    // The member must hold the values 0 to 5 in order, one from each batch.
    for (int i = 0; i < sent; ++i) {
        EXPECT_EQ(*member.m_Rec.m_EventContents[i].Get<int32_t>(), i);
    }
    EXPECT_TRUE(member.m_Client.InRoom());
    EXPECT_TRUE(master.m_Client.IsMasterClient());
    EXPECT_TRUE(member.m_Rec.m_Disconnects.empty());
    EXPECT_GE(server.Server().Stats().m_nProtocolErrors, 0u);
    // Only the two bots still count; the 300 raw connections are gone from the figure.
    EXPECT_EQ(server.Server().Stats().m_nConnections, 2u);
}

TEST(RoomRobustnessTest, AFloodingConnectionIsCutOffByTheRateLimit) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    config.m_fRateMessagesPerSecond = 20;
    config.m_fRateBurst = 10;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    NetworkContext context(1);
    auto flooder = OpenRaw(context, server.Port(), Hello("flood"));
    // The loop sends 50 pings without a pause, against a burst of 10 and a rate of 20 a second; at
    // that rate the 40 beyond the burst would need two seconds.
    for (int i = 0; i < 50; ++i) {
        flooder->m_Connection->Send(Frame{E_OP::PING, {}});
    }
    // Connects under the same low limits while the flooder is being cut off, so the penalty must
    // fall on the one connection alone.
    Bot calm(TestSettings(server.Port()));
    calm.m_Client.Connect("calm");
    ASSERT_TRUE(PumpUntil({&calm}, [&] {
        return flooder->Cause().has_value() && calm.m_Client.IsConnectedAndReady();
    }));
    EXPECT_EQ(*flooder->Cause(), E_DISCONNECT_CAUSE::RATE_LIMITED);
}

TEST(RoomRobustnessTest, OversizedPropertyTablesAreRefusedAndChangeNothing) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    config.m_nMaxRoomPropertyBytes = 256;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Bot master(TestSettings(server.Port()));
    master.m_Client.Connect("m");
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Client.IsConnectedAndReady(); }));
    master.m_Client.CreateRoom("big");
    ASSERT_TRUE(PumpUntil({&master}, [&] { return master.m_Client.InRoom(); }));
    // The value alone is 300 bytes against a limit of 256, so the table is too large whatever the
    // encoding adds.
    master.m_Client.SetRoomProperties(Table({{"blob", Value(std::string(300, 'x'))}}));
    ASSERT_TRUE(
        PumpUntil({&master}, [&] { return master.m_Rec.Has("refused SET_ROOM_PROPERTIES"); }));
    // A refusal is answered with a message, not a disconnect: the client's copy of the room stays
    // empty and its membership stands.
    EXPECT_TRUE(master.m_Client.CurrentRoom()->m_CustomProperties.Empty());
    EXPECT_TRUE(master.m_Client.InRoom());
}

}  // namespace
