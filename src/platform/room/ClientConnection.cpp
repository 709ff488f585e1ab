// The only client translation unit that sees Boost.Beast: it is slow to compile.
#include "platform/room/ClientConnection.h"

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/wire/Codec.h"

namespace platform::room {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
namespace ssl = boost::asio::ssl;
using tcp = net::ip::tcp;
using wire::E_DISCONNECT_CAUSE;
using wire::E_OP;
using SharedBytes = std::shared_ptr<const wire::Bytes>;
using Clock = std::chrono::steady_clock;

// One io_context per thread, connections dealt out in turn: threads sharing one io_context
// contend for its queue.
struct NetworkContext::Impl {
    std::vector<std::unique_ptr<net::io_context>> m_Ios;
    // Keep each run() from returning while its context has nothing to do.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> m_Works;
    std::vector<std::thread> m_Threads;
    std::atomic<std::size_t> m_nNext{0};

    // The counter is atomic, so several threads may open connections at once. With 3 contexts,
    // counter value 4 picks index 1.
    net::io_context& Next() { return *m_Ios[m_nNext++ % m_Ios.size()]; }
};

NetworkContext::NetworkContext(std::size_t threads) : m_pImpl(std::make_unique<Impl>()) {
    // A request for 0 threads still makes one, as Next() takes a remainder by the number of
    // contexts.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i) {
        m_pImpl->m_Ios.push_back(std::make_unique<net::io_context>(1));
        m_pImpl->m_Works.push_back(net::make_work_guard(*m_pImpl->m_Ios.back()));
        // The raw pointer stays valid while m_Ios grows, because the vector holds pointers and the
        // contexts themselves don't move.
        m_pImpl->m_Threads.emplace_back([io = m_pImpl->m_Ios.back().get()] { io->run(); });
    }
}

// Stops the contexts without waiting for open connections, then joins. It must not run on one of
// these threads, which would then join itself.
NetworkContext::~NetworkContext() {
    m_pImpl->m_Works.clear();
    for (auto& io : m_pImpl->m_Ios) {
        io->stop();
    }
    for (std::thread& t : m_pImpl->m_Threads) {
        t.join();
    }
}

namespace {

constexpr uint16_t kCloseCodeBase = 4000;
// How long the socket may linger for the peer after a goodbye, a disconnect notice or a failed
// write.
constexpr auto kCloseGrace = std::chrono::seconds(1);

template <bool kTls>
using StreamOf = std::conditional_t<kTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

std::unique_ptr<ssl::context> MakeTlsContext(const RoomSettings& settings) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
    beast::error_code ec;
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                             ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                             ssl::context::no_tlsv1_1,
                         ec);
    // Without a CA file the system's default roots decide which servers are accepted.
    if (settings.m_strCaFile.empty()) {
        context->set_default_verify_paths(ec);
    } else {
        context->load_verify_file(settings.m_strCaFile, ec);
    }
    return context;
}

// One WebSocket link, taken through Resolve(), Connect(), TlsHandshake(), WsHandshake() and
// OnOpen(), then kept going by a read loop, a write queue and two timers. Public calls only hand
// work to m_Executor, so the state needs no lock. Pending operations hold a shared pointer to the
// object, which keeps it alive after the caller lets go. It ends in two steps: Report() tells the
// owner once, Finish() closes the socket once, and time may pass between them.
template <bool kTls>
class Connection : public ClientConnection, public std::enable_shared_from_this<Connection<kTls>> {
public:
    Connection(net::io_context& io, const RoomSettings& settings, wire::Frame hello,
               ConnectionEvents events)
        : m_Executor(io.get_executor()),
          m_Settings(settings),
          m_Tls(kTls ? MakeTlsContext(settings) : nullptr),
          m_Resolver(m_Executor),
          m_Ws(MakeStream()),
          m_Heartbeat(m_Executor),
          m_Watchdog(m_Executor),
          m_CloseTimer(m_Executor),
          m_Hello(std::move(hello)),
          m_Events(std::move(events)) {}

    // Separate from the constructor because shared_from_this() works only once a shared_ptr owns
    // the object.
    void Start() {
        net::dispatch(m_Executor, [self = this->shared_from_this()] { self->Resolve(); });
    }

    // Encodes on the calling thread. False means the frame could not be encoded; true means only
    // that it was handed over, since Queue() may still drop it.
    bool Send(const wire::Frame& frame) override {
        auto bytes = wire::Codec::EncodeFrame(frame);
        if (!bytes) {
            return false;
        }
        SendRaw(std::move(*bytes));
        return true;
    }

    void SendRaw(wire::Bytes bytes) override {
        auto shared = std::make_shared<const wire::Bytes>(std::move(bytes));
        net::post(m_Executor, [self = this->shared_from_this(), shared] { self->Queue(shared); });
    }

    void Close() override {
        net::post(m_Executor, [self = this->shared_from_this()] { self->BeginClose(); });
    }

    void CutOff() override {
        // Acts like a dead link while the socket stays open: nothing more is queued and what
        // arrives is thrown away. Nothing sets the flag back. With the heartbeat on, the watchdog
        // later reports CLIENT_TIMEOUT.
        net::post(m_Executor, [self = this->shared_from_this()] {
            self->m_bCutOff = true;
            // A frame being written is in the socket's hands already; its bytes must live on
            // until the write ends.
            self->m_Queue.erase(
                self->m_bWriting ? std::next(self->m_Queue.begin()) : self->m_Queue.begin(),
                self->m_Queue.end());
            self->m_Pending.clear();
        });
    }

    void SetHeartbeatEnabled(bool enabled) override {
        net::post(m_Executor, [self = this->shared_from_this(), enabled] {
            // Only the change from off to on restarts the silence clock. Otherwise the time spent
            // switched off would count as silence and the watchdog could fire at once.
            if (enabled && !self->m_bHeartbeat) {
                self->m_LastReceived = Clock::now();
            }
            self->m_bHeartbeat = enabled;
        });
    }

private:
    ws::stream<StreamOf<kTls>> MakeStream() {
        if constexpr (kTls) {
            return ws::stream<StreamOf<kTls>>(m_Executor, *m_Tls);
        } else {
            return ws::stream<StreamOf<kTls>>(m_Executor);
        }
    }

    std::chrono::milliseconds ConnectTimeout() const {
        return std::chrono::milliseconds(m_Settings.m_nConnectTimeoutMs);
    }

    void Resolve() {
        if (m_bReported) {
            return;
        }
        m_Resolver.async_resolve(m_Settings.m_strHost, std::to_string(m_Settings.m_nPort),
                                 [self = this->shared_from_this()](
                                     beast::error_code ec, tcp::resolver::results_type results) {
                                     if (ec) {
                                         self->Fail(E_DISCONNECT_CAUSE::CONNECT_FAILED,
                                                    "resolve: " + ec.message());
                                         return;
                                     }
                                     self->Connect(results);
                                 });
    }

    void Connect(const tcp::resolver::results_type& results) {
        // Cancelling the resolver can't recall a result that is already queued. Going on would
        // open a new socket after Finish() closed the old one.
        if (m_bReported) {
            return;
        }
        // This deadline is not renewed before WsHandshake(), so trying the resolved addresses and
        // the TLS handshake share one allowance. Name resolution is not covered by it.
        beast::get_lowest_layer(m_Ws).expires_after(ConnectTimeout());
        beast::get_lowest_layer(m_Ws).async_connect(results, [self = this->shared_from_this()](
                                                                 beast::error_code ec,
                                                                 tcp::endpoint) {
            if (ec) {
                self->Fail(E_DISCONNECT_CAUSE::CONNECT_FAILED, "connect: " + ec.message());
                return;
            }
            beast::error_code ignored;
            // Small frames go out at once instead of waiting to be merged. A failure here costs
            // only latency, so it is ignored.
            beast::get_lowest_layer(self->m_Ws).socket().set_option(tcp::no_delay(true), ignored);
            self->TlsHandshake();
        });
    }

    void TlsHandshake() {
        if constexpr (kTls) {
            auto& stream = m_Ws.next_layer();
            // The server name must be set before the handshake, so that a host serving several
            // names can pick the matching certificate.
            SSL_set_tlsext_host_name(stream.native_handle(), m_Settings.m_strHost.c_str());
            if (m_Settings.m_bVerifyPeer) {
                stream.set_verify_mode(ssl::verify_peer);
                // verify_peer checks the certificate chain; this callback adds the check that the
                // certificate belongs to the host asked for.
                stream.set_verify_callback(ssl::host_name_verification(m_Settings.m_strHost));
            } else {
                stream.set_verify_mode(ssl::verify_none);
            }
            stream.async_handshake(
                ssl::stream_base::client, [self = this->shared_from_this()](beast::error_code ec) {
                    if (ec) {
                        self->Fail(E_DISCONNECT_CAUSE::CONNECT_FAILED, "TLS: " + ec.message());
                        return;
                    }
                    self->WsHandshake();
                });
        } else {
            WsHandshake();
        }
    }

    void WsHandshake() {
        if (m_bReported) {
            return;
        }
        // The WebSocket layer has its own timeouts. Left running, the TCP deadline would cut the
        // connection once it expired.
        beast::get_lowest_layer(m_Ws).expires_never();
        // Limits the handshake only: no idle timeout and no automatic pings, because
        // ArmHeartbeat() and ArmWatchdog() do that work with protocol frames.
        m_Ws.set_option(ws::stream_base::timeout{ConnectTimeout(), ws::stream_base::none(), false});
        // An oversized message fails the read instead of filling m_Buffer.
        m_Ws.read_message_max(m_Settings.m_Limits.m_nMaxFrameBytes);
        m_Ws.binary(true);
        m_Ws.async_handshake(m_Settings.m_strHost + ":" + std::to_string(m_Settings.m_nPort), "/",
                             [self = this->shared_from_this()](beast::error_code ec) {
                                 if (ec) {
                                     self->Fail(E_DISCONNECT_CAUSE::CONNECT_FAILED,
                                                "WebSocket: " + ec.message());
                                     return;
                                 }
                                 self->OnOpen();
                             });
    }

    void OnOpen() {
        if (m_bReported) {
            return;
        }
        m_bOpen = true;
        // Time spent connecting must not count as silence.
        m_LastReceived = Clock::now();
        if (auto hello = wire::Codec::EncodeFrame(m_Hello)) {
            m_Queue.push_back(std::make_shared<const wire::Bytes>(std::move(*hello)));
        }
        // Frames sent before the link opened follow the hello in the order they were queued, so
        // the hello is the first frame the server gets.
        m_Queue.insert(m_Queue.end(), m_Pending.begin(), m_Pending.end());
        m_Pending.clear();
        WriteNext();
        // Only one read may be outstanding. OnRead() starts the next one itself, on the paths
        // where the link goes on.
        Read();
        ArmHeartbeat();
        ArmWatchdog();
    }

    void Read() {
        m_Ws.async_read(m_Buffer, [self = this->shared_from_this()](
                                      beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (m_bCutOff) {
            OnReadWhileCutOff(ec);
            return;
        }
        // Once the owner has been told, the next completed read ends the connection, whatever it
        // brought.
        if (m_bReported) {
            Finish();
            return;
        }
        if (ec) {
            auto cause = E_DISCONNECT_CAUSE::CONNECTION_LOST;
            const auto code = static_cast<uint16_t>(m_Ws.reason().code);
            // Close codes from 4000 up carry a cause: 4002 becomes the cause with value 2,
            // provided that is below NUM. An ordinary close such as 1000 stays CONNECTION_LOST.
            if (ec == ws::error::closed && code >= kCloseCodeBase &&
                code < kCloseCodeBase + static_cast<uint16_t>(E_DISCONNECT_CAUSE::NUM)) {
                cause = static_cast<E_DISCONNECT_CAUSE>(code - kCloseCodeBase);
            } else if (ec == ws::error::closed && (code == ws::close_code::too_big ||
                                                   code == ws::close_code::protocol_error)) {
                // The server's WebSocket layer refused a frame before our decoder saw it.
                cause = E_DISCONNECT_CAUSE::PROTOCOL_ERROR;
            }
            Fail(cause, ec.message());
            return;
        }
        // A flat_buffer keeps the message in one contiguous block, so it can be decoded in place.
        // It must be consumed afterwards, as the next read appends to what is left.
        const auto data = m_Buffer.cdata();
        auto decoded = wire::Codec::DecodeFrame(
            std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()),
            wire::E_DIRECTION::TO_CLIENT, m_Settings.m_Limits);
        m_Buffer.consume(m_Buffer.size());
        if (!decoded.m_Frame) {
            Fail(E_DISCONNECT_CAUSE::PROTOCOL_ERROR,
                 "bad frame from server: " + decoded.m_strError);
            return;
        }
        // Any frame that decodes proves the server is there, including a PONG, which is not passed
        // on to m_OnFrame.
        m_LastReceived = Clock::now();
        wire::Frame& frame = *decoded.m_Frame;
        if (frame.m_eOp == E_OP::DISCONNECT_NOTICE) {
            // These dereferences rely on DecodeFrame() having checked the argument types of the
            // notice. A cause number outside the enum is reported as PROTOCOL_ERROR.
            const uint8_t raw = *frame.m_Args[0].Get<uint8_t>();
            const auto cause = raw < static_cast<uint8_t>(E_DISCONNECT_CAUSE::NUM)
                                   ? static_cast<E_DISCONNECT_CAUSE>(raw)
                                   : E_DISCONNECT_CAUSE::PROTOCOL_ERROR;
            Report(cause, *frame.m_Args[1].Get<std::string>());
            // Let the server finish the closing handshake; the grace timer ends it otherwise.
            ArmCloseTimer();
            Read();
            return;
        }
        if (frame.m_eOp != E_OP::PONG && m_Events.m_OnFrame) {
            // Runs on the network thread, so a slow callback holds up every connection on the same
            // io_context.
            m_Events.m_OnFrame(std::move(frame));
        }
        Read();
    }

    // The server's bytes still arrive on a cut link until it gives up on the client; none of
    // them reaches the game, nor tells the silence watchdog that the server is there.
    void OnReadWhileCutOff(beast::error_code ec) {
        m_Buffer.consume(m_Buffer.size());
        if (ec) {
            Fail(E_DISCONNECT_CAUSE::CONNECTION_LOST, ec.message());
            return;
        }
        Read();
    }

    void Queue(const SharedBytes& bytes) {
        // Late frames are dropped without a word to the sender.
        if (m_bReported || m_bWriteFailed || m_bCutOff) {
            return;
        }
        // Held back until OnOpen() can place them behind the hello.
        if (!m_bOpen) {
            m_Pending.push_back(bytes);
            return;
        }
        m_Queue.push_back(bytes);
        // The stream allows one write at a time. If one is running, its OnWrite() picks up the new
        // frame.
        if (!m_bWriting) {
            WriteNext();
        }
    }

    void WriteNext() {
        if (m_Queue.empty() || m_bFinished || m_bWriteFailed) {
            return;
        }
        m_bWriting = true;
        // The frame stays at the front of the queue until OnWrite(), which keeps its bytes alive
        // during the write.
        m_Ws.async_write(net::buffer(*m_Queue.front()),
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->OnWrite(ec);
                         });
    }

    void OnWrite(beast::error_code ec) {
        m_bWriting = false;
        if (ec) {
            // The server may have closed on purpose with its reason already on the way: let
            // the read side report it, and give up only if nothing comes.
            m_bWriteFailed = true;
            m_Queue.clear();
            // If no read reports a cause within the grace time, the connection ends as
            // CONNECTION_LOST.
            ArmCloseTimer();
            return;
        }
        // The front is still the frame just written, because CutOff() spares it and the other
        // methods only append while a write runs.
        m_Queue.pop_front();
        if (!m_Queue.empty()) {
            // The closing handshake waits until the queue is empty, so frames queued earlier and
            // the BYE go out first.
            WriteNext();
        } else if (m_bClosing) {
            CloseHandshake();
        }
    }

    void ArmHeartbeat() {
        m_Heartbeat.expires_after(std::chrono::milliseconds(m_Settings.m_nHeartbeatIntervalMs));
        m_Heartbeat.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            // A cancelled wait arrives with an error. The flag catches a tick that was already
            // queued when the timer was cancelled.
            if (ec || self->m_bReported) {
                return;
            }
            // The timer keeps ticking while the heartbeat is off, so switching it on again needs
            // no new arming.
            if (self->m_bHeartbeat) {
                if (auto ping = wire::Codec::EncodeFrame(wire::Frame{E_OP::PING, {}})) {
                    self->Queue(std::make_shared<const wire::Bytes>(std::move(*ping)));
                }
            }
            self->ArmHeartbeat();
        });
    }

    void ArmWatchdog() {
        const auto period =
            std::chrono::milliseconds(std::clamp<uint32_t>(m_Settings.m_nTimeoutMs / 4, 5, 250));
        m_Watchdog.expires_after(period);
        m_Watchdog.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (ec || self->m_bReported) {
                return;
            }
            // Only received frames move m_LastReceived, so on a quiet link the PONGs keep it
            // fresh. The heartbeat interval therefore has to stay well below m_nTimeoutMs.
            const auto silent = Clock::now() - self->m_LastReceived;
            if (self->m_bHeartbeat &&
                silent > std::chrono::milliseconds(self->m_Settings.m_nTimeoutMs)) {
                self->Fail(E_DISCONNECT_CAUSE::CLIENT_TIMEOUT, "no answer from the server");
                return;
            }
            self->ArmWatchdog();
        });
    }

    void BeginClose() {
        if (m_bReported) {
            return;
        }
        // The owner hears of the close before the goodbye goes out. Later errors then reach a
        // Report() that does nothing and only end the socket.
        Report(E_DISCONNECT_CAUSE::DISCONNECT_BY_CLIENT, "closed by the client");
        // Before the WebSocket is open there is nothing to say goodbye on, so closing the socket
        // aborts whichever connecting step is under way.
        if (!m_bOpen) {
            Finish();
            return;
        }
        if (m_bCutOff) {
            return;  // no goodbye can go out; the server ends the socket when it gives up
        }
        // Set before the BYE is written, because OnWrite() looks at it to start the closing
        // handshake.
        m_bClosing = true;
        if (auto bye = wire::Codec::EncodeFrame(wire::Frame{E_OP::BYE, {}})) {
            m_Queue.push_back(std::make_shared<const wire::Bytes>(std::move(*bye)));
        }
        // Covers both a write that never completes and a server that never answers the close.
        ArmCloseTimer();
        if (!m_bWriting) {
            WriteNext();
        }
    }

    void CloseHandshake() {
        if (m_bCloseSent || m_bFinished) {
            return;
        }
        m_bCloseSent = true;
        // A read is usually still pending here. Whichever completes first calls Finish(), and the
        // other call has no effect.
        m_Ws.async_close(ws::close_code::normal,
                         [self = this->shared_from_this()](beast::error_code) { self->Finish(); });
    }

    void ArmCloseTimer() {
        // Arming again cancels the earlier wait, whose handler then gets an error and does
        // nothing, so the grace time starts over.
        m_CloseTimer.expires_after(kCloseGrace);
        m_CloseTimer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (!ec) {
                self->Fail(E_DISCONNECT_CAUSE::CONNECTION_LOST, "connection lost");
            }
        });
    }

    void Report(E_DISCONNECT_CAUSE cause, const std::string& message) {
        if (m_bReported) {
            return;
        }
        // Set before the callback, so m_OnClosed is called at most once, with the first cause
        // reported.
        m_bReported = true;
        m_Heartbeat.cancel();
        // The close timer is left running, since a connection already reported may still depend on
        // it to end.
        m_Watchdog.cancel();
        if (m_Events.m_OnClosed) {
            m_Events.m_OnClosed(cause, message);
        }
    }

    void Fail(E_DISCONNECT_CAUSE cause, const std::string& message) {
        Report(cause, message);
        Finish();
    }

    void Finish() {
        if (m_bFinished) {
            return;
        }
        // Closing the socket makes pending operations complete with errors, and cancelling the
        // timers ends their waits. Their handlers then release the shared pointers that keep this
        // object alive.
        m_bFinished = true;
        m_Heartbeat.cancel();
        m_Watchdog.cancel();
        m_CloseTimer.cancel();
        m_Resolver.cancel();
        beast::error_code ignored;
        auto& socket = beast::get_lowest_layer(m_Ws).socket();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    // Each io_context of a NetworkContext runs on one thread, so the connection needs no strand:
    // its handlers never run concurrently, and a frame costs one post instead of two hand-overs.
    net::io_context::executor_type m_Executor;
    RoomSettings m_Settings;
    // Declared before m_Ws because MakeStream() dereferences it while the members are being
    // constructed. It is null for a plain connection.
    std::unique_ptr<ssl::context> m_Tls;
    tcp::resolver m_Resolver;
    ws::stream<StreamOf<kTls>> m_Ws;
    net::steady_timer m_Heartbeat;
    net::steady_timer m_Watchdog;
    net::steady_timer m_CloseTimer;
    wire::Frame m_Hello;
    ConnectionEvents m_Events;
    beast::flat_buffer m_Buffer;
    // While m_bWriting is set, the front element belongs to the running write and must not be
    // removed.
    std::deque<SharedBytes> m_Queue;
    std::vector<SharedBytes> m_Pending;
    Clock::time_point m_LastReceived = Clock::now();
    bool m_bOpen = false;
    bool m_bWriting = false;
    bool m_bWriteFailed = false;
    bool m_bClosing = false;
    bool m_bCloseSent = false;
    bool m_bReported = false;
    bool m_bFinished = false;
    // Governs both the outgoing pings and the watchdog's verdict on silence.
    bool m_bHeartbeat = true;
    bool m_bCutOff = false;
};

}  // namespace

std::shared_ptr<ClientConnection> ClientConnection::Open(NetworkContext& context,
                                                         const RoomSettings& settings,
                                                         wire::Frame hello,
                                                         ConnectionEvents events) {
    // The connection stays on this one context, and so on one thread, for its whole life.
    net::io_context& io = context.GetImpl().Next();
    if (settings.m_bUseTls) {
        auto c =
            std::make_shared<Connection<true>>(io, settings, std::move(hello), std::move(events));
        // Returns without waiting for the link; a failure to connect arrives through m_OnClosed.
        // The network thread is already running, so callbacks may come before Open() has returned.
        c->Start();
        return c;
    }
    auto c = std::make_shared<Connection<false>>(io, settings, std::move(hello), std::move(events));
    c->Start();
    return c;
}

}  // namespace platform::room
