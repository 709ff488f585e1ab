// Hostile clients for the load generator's soak: they cycle through malformed frames, frame
// floods, WebSocket ping floods, lobby join/leave loops and members that never read, each kind
// reconnecting after every disconnect, while the honest bots measure the relay.
#pragma once

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/room/ClientConnection.h"
#include "platform/wire/Codec.h"

namespace roomload {

using platform::wire::E_OP;
using platform::wire::Frame;
using platform::wire::Value;

// Each client is a thread that repeats connect, misbehave and disconnect until m_bStop is set. The
// host, malformed, flood and lobby kinds go through ClientConnection on the shared m_Context; the
// non-readers and ping floods use a blocking socket of their own, so that they decide themselves
// never to read.
class Hostiles {
public:
    static constexpr const char* HEAVY_ROOM = "hostile-heavy";

    // perKind clients of every kind, and lobbyLoops more of the lobby loops.
    Hostiles(uint16_t port, int perKind, int lobbyLoops = 0)
        : m_nPort(port), m_nPerKind(perKind), m_nExtraLobbyLoops(lobbyLoops), m_Context(2) {}
    // The threads work through this, so they must be joined before the members are destroyed.
    ~Hostiles() { Stop(); }

    // The thread count is lobbyLoops, plus one host and five per perKind: with perKind 2 and
    // lobbyLoops 3 that is 3 + 1 + 10 = 14. With perKind 0 the host is left out as well, because
    // no non-reader would join its room.
    void Start() {
        for (int i = 0; i < m_nExtraLobbyLoops; ++i) {
            m_Threads.emplace_back([this] { LobbyLoop(); });
        }
        if (m_nPerKind == 0) {
            return;
        }
        m_Threads.emplace_back([this] { HeavyHost(); });
        for (int i = 0; i < m_nPerKind; ++i) {
            m_Threads.emplace_back([this, i] { Malformed(static_cast<unsigned>(i)); });
            m_Threads.emplace_back([this] { Flood(); });
            m_Threads.emplace_back([this] { LobbyLoop(); });
            m_Threads.emplace_back([this] { NonReader(); });
            m_Threads.emplace_back([this] { PingFlood(); });
        }
    }

    // Clearing the list makes a second call harmless, such as the destructor's after an explicit
    // Stop. Nothing resets m_bStop, so threads started afterwards would leave their loops at once.
    void Stop() {
        m_bStop = true;
        for (auto& t : m_Threads) {
            t.join();
        }
        m_Threads.clear();
    }

    // Can be called while the clients run. Each counter is loaded on its own, so the figures are
    // not one consistent snapshot.
    std::string Summary() const {
        return "hostile cycles: malformed " + std::to_string(m_nMalformed.load()) + ", floods " +
               std::to_string(m_nFloods.load()) + ", lobby loops " +
               std::to_string(m_nLobbyLoops.load()) + ", non-readers " +
               std::to_string(m_nNonReaders.load()) + ", ping floods " +
               std::to_string(m_nPingFloods.load());
    }

private:
    struct Closed {
        std::atomic<bool> m_bClosed{false};
    };

    platform::room::RoomSettings Settings() const {
        platform::room::RoomSettings s;
        s.m_nPort = m_nPort;
        s.m_nConnectTimeoutMs = 10000;
        s.m_nTimeoutMs = 20000;
        return s;
    }

    // Opens both kinds of session: ClientConnection::Open is given it, and the raw sessions write
    // it as their first frame.
    static Frame Hello(const std::string& nickname) {
        return Frame{E_OP::HELLO,
                     {Value(platform::wire::Protocol::VERSION), Value("napoleon"), Value("1.0"),
                      Value(nickname)}};
    }

    // Opens a connection that reports its end in the returned flag.
    std::pair<std::shared_ptr<platform::room::ClientConnection>, std::shared_ptr<Closed>> Open(
        const std::string& nickname) {
        // Owned jointly by the callback and the caller, so a late close report still has a valid
        // flag to set after the loop has moved on to its next connection.
        auto closed = std::make_shared<Closed>();
        platform::room::ConnectionEvents events;
        events.m_OnClosed = [closed](platform::wire::E_DISCONNECT_CAUSE, std::string) {
            closed->m_bClosed = true;
        };
        return {
            platform::room::ClientConnection::Open(m_Context, Settings(), Hello(nickname), events),
            closed};
    }

    // Sleeps in 10 ms slices, so that Stop does not have to wait out a long pause.
    void Pause(std::chrono::milliseconds d) const {
        const auto until = std::chrono::steady_clock::now() + d;
        while (!m_bStop && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Returns on a close, on the limit or on Stop, without saying which; the callers close the
    // connection in each case.
    void WaitClosed(const Closed& closed, std::chrono::milliseconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!m_bStop && !closed.m_bClosed && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A room whose members receive a lot on joining: the non-readers join it.
    void HeavyHost() {
        // Three strings of 4000 characters, 12,000 in all. The sixteen INSTANTIATE frames below
        // thus carry 192,000 characters.
        const Value blob = [] {
            platform::wire::Hashtable t;
            for (int i = 0; i < 3; ++i) {
                t.Set("part" + std::to_string(i), Value(std::string(4000, 'h')));
            }
            return Value(t);
        }();
        // Recreates the room after a disconnect, so that later non-readers find one to join.
        while (!m_bStop) {
            auto [connection, closed] = Open("heavy-host");
            connection->Send(
                Frame{E_OP::CREATE_ROOM,
                      {Value(HEAVY_ROOM), Value(uint8_t{16}), Value(true), Value(false)}});
            for (int i = 0; i < 16; ++i) {
                connection->Send(Frame{E_OP::INSTANTIATE, {Value("Heavy"), blob}});
            }
            // 12 KB ten times a second to every member: the non-readers fall behind.
            while (!m_bStop && !closed->m_bClosed) {
                connection->Send(Frame{E_OP::RAISE_EVENT, {Value(uint8_t{9}), blob}});
                Pause(std::chrono::milliseconds(100));
            }
            connection->Close();
            Pause(std::chrono::milliseconds(500));
        }
    }

    void Malformed(unsigned seed) {
        // Seeded with the client's index, so a given client draws the same sequence of garbage in
        // every soak.
        std::mt19937 rng(seed);
        while (!m_bStop) {
            auto [connection, closed] = Open("malformed");
            // 1 to 64 bytes, never empty, which keeps garbage[0] below valid.
            platform::wire::Bytes garbage(1 + rng() % 64);
            for (auto& b : garbage) {
                b = static_cast<uint8_t>(rng());
            }
            garbage[0] = static_cast<uint8_t>(1 + rng() % 15);  // a known operation, damaged
            connection->SendRaw(std::move(garbage));
            // The limit keeps the cycle going even if the server leaves the connection open.
            WaitClosed(*closed, std::chrono::seconds(5));
            connection->Close();
            ++m_nMalformed;
            Pause(std::chrono::milliseconds(50));
        }
    }

    void Flood() {
        while (!m_bStop) {
            auto [connection, closed] = Open("flood");
            // No pause between the frames; the loop ends early once the close has been reported.
            for (int i = 0; i < 1000 && !closed->m_bClosed; ++i) {
                connection->Send(Frame{E_OP::PING, {}});
            }
            WaitClosed(*closed, std::chrono::seconds(5));
            connection->Close();
            ++m_nFloods;
            Pause(std::chrono::milliseconds(100));
        }
    }

    void LobbyLoop() {
        while (!m_bStop) {
            auto [connection, closed] = Open("lobby");
            while (!m_bStop && !closed->m_bClosed) {
                connection->Send(Frame{E_OP::JOIN_LOBBY, {}});
                connection->Send(Frame{E_OP::LEAVE_LOBBY, {}});
                Pause(std::chrono::milliseconds(20));
            }
            // One cycle is one connection, however many join and leave pairs it sent at up to
            // about 50 a second.
            connection->Close();
            ++m_nLobbyLoops;
            Pause(std::chrono::milliseconds(100));
        }
    }

    // A blocking socket that joins the heavy room and then only writes.
    template <typename Body>
    void RawSession(int receiveBuffer, Body body) {
        namespace net = boost::asio;
        // Never run: the calls on this socket are synchronous, so the context only has to exist.
        net::io_context io;
        boost::beast::websocket::stream<net::ip::tcp::socket> ws(io);
        boost::beast::error_code ec;
        // Opened by hand rather than by connect, so that the receive buffer is set before the TCP
        // handshake, when the window is negotiated.
        ws.next_layer().open(net::ip::tcp::v4(), ec);
        ws.next_layer().set_option(net::socket_base::receive_buffer_size(receiveBuffer), ec);
        ws.next_layer().connect({net::ip::make_address("127.0.0.1"), m_nPort}, ec);
        if (!ec) {
            ws.handshake("127.0.0.1", "/", ec);
        }
        if (ec) {
            // Keeps a refused client from reconnecting in a tight loop; NonReader has no pause of
            // its own.
            Pause(std::chrono::milliseconds(200));
            return;
        }
        // Beast sends text messages by default, which must be UTF-8; encoded frames are raw bytes.
        ws.binary(true);
        body(ws);
        // Drops the TCP connection without a WebSocket close, which would read from the peer while
        // waiting for its answer.
        ws.next_layer().close(ec);
    }

    void NonReader() {
        while (!m_bStop) {
            // With a 4 KB buffer that is never read, the client's side fills quickly and the
            // backlog builds up at the sender.
            RawSession(4096, [this](auto& ws) {
                boost::beast::error_code ec;
                auto send = [&](const Frame& f) {
                    ws.write(boost::asio::buffer(*platform::wire::Codec::EncodeFrame(f)), ec);
                };
                send(Hello("non-reader"));
                send(Frame{E_OP::JOIN_ROOM, {Value(HEAVY_ROOM)}});
                // Heartbeats keep it from timing out: only its backlog can get it dropped.
                for (int i = 0; i < 120 && !m_bStop && !ec; ++i) {
                    send(Frame{E_OP::PING, {}});
                    Pause(std::chrono::milliseconds(250));
                }
            });
            // Counts attempts, including those whose connect or handshake failed.
            ++m_nNonReaders;
        }
    }

    void PingFlood() {
        while (!m_bStop) {
            RawSession(65536, [this](auto& ws) {
                boost::beast::error_code ec;
                ws.write(boost::asio::buffer(*platform::wire::Codec::EncodeFrame(Hello("pings"))),
                         ec);
                // Sent back to back until a write fails, Stop is called or the count runs out.
                // Nothing reads, so the pongs stay unread as well.
                for (int i = 0; i < 100000 && !m_bStop && !ec; ++i) {
                    ws.ping({}, ec);
                }
            });
            ++m_nPingFloods;
            Pause(std::chrono::milliseconds(100));
        }
    }

    const uint16_t m_nPort;
    const int m_nPerKind;
    const int m_nExtraLobbyLoops;
    platform::room::NetworkContext m_Context;
    std::atomic<bool> m_bStop{false};
    std::vector<std::thread> m_Threads;
    // Atomic because several threads of one kind add to the same counter while Summary may read
    // it.
    std::atomic<uint64_t> m_nMalformed{0};
    std::atomic<uint64_t> m_nFloods{0};
    std::atomic<uint64_t> m_nLobbyLoops{0};
    std::atomic<uint64_t> m_nNonReaders{0};
    std::atomic<uint64_t> m_nPingFloods{0};
};

}  // namespace roomload
