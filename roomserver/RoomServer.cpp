// The only server translation unit that sees Boost.Beast: it is slow to compile.
#include "RoomServer.h"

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
#include <deque>
#include <future>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace roomserver {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
namespace ssl = boost::asio::ssl;
using tcp = net::ip::tcp;
using platform::Log;
using platform::wire::E_DISCONNECT_CAUSE;

namespace {

// The WebSocket close code that carries a disconnect cause, for a client that missed the notice.
constexpr uint16_t kCloseCodeBase = 4000;
constexpr auto kCloseGrace = std::chrono::seconds(2);

struct Shared {
    RoomServerCore& m_Core;
    const ServerConfig& m_Config;
    std::atomic<int> m_nLiveSessions{0};
};

template <bool kTls>
using StreamOf = std::conditional_t<kTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

template <bool kTls>
class Session : public IPeer, public std::enable_shared_from_this<Session<kTls>> {
public:
    Session(tcp::socket&& socket, Shared& shared, ssl::context* tls)
        : m_Ws(MakeStream(std::move(socket), tls)),
          m_Shared(shared),
          m_CloseTimer(m_Ws.get_executor()) {
        ++m_Shared.m_nLiveSessions;
        beast::error_code ec;
        const auto endpoint = beast::get_lowest_layer(m_Ws).socket().remote_endpoint(ec);
        m_strRemote =
            ec ? "?" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
    }
    ~Session() override { --m_Shared.m_nLiveSessions; }

    void Run() {
        net::dispatch(m_Ws.get_executor(),
                      [self = this->shared_from_this()] { self->Handshake(); });
    }

    void Send(SharedBytes frame) override {
        net::post(m_Ws.get_executor(), [self = this->shared_from_this(), frame = std::move(frame)] {
            self->Queue(frame);
        });
    }

    void Close(E_DISCONNECT_CAUSE cause) override {
        net::post(m_Ws.get_executor(),
                  [self = this->shared_from_this(), cause] { self->BeginClose(cause); });
    }

private:
    static StreamOf<kTls> MakeStream(tcp::socket&& socket, ssl::context* tls) {
        if constexpr (kTls) {
            return StreamOf<kTls>(std::move(socket), *tls);
        } else {
            (void)tls;
            return StreamOf<kTls>(std::move(socket));
        }
    }

    std::chrono::milliseconds HandshakeTimeout() const {
        return std::chrono::milliseconds(m_Shared.m_Config.m_nHandshakeTimeoutMs);
    }

    void Handshake() {
        beast::get_lowest_layer(m_Ws).expires_after(HandshakeTimeout());
        if constexpr (kTls) {
            m_Ws.next_layer().async_handshake(
                ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                    if (ec) {
                        Log::Info("TLS handshake failed from " + self->m_strRemote + ": " +
                                  ec.message());
                        return;
                    }
                    self->Accept();
                });
        } else {
            Accept();
        }
    }

    void Accept() {
        beast::get_lowest_layer(m_Ws).expires_never();
        ws::stream_base::timeout timeout{HandshakeTimeout(), ws::stream_base::none(), false};
        m_Ws.set_option(timeout);
        // Slightly oversized frames still reach the decoder, which names the fault to the client;
        // anything far beyond the limit is cut off by the WebSocket layer itself.
        m_Ws.read_message_max(m_Shared.m_Config.m_Limits.m_nMaxFrameBytes * 4 + 4096);
        m_Ws.binary(true);
        m_Ws.async_accept([self = this->shared_from_this()](beast::error_code ec) {
            if (ec) {
                Log::Info("WebSocket handshake failed from " + self->m_strRemote + ": " +
                          ec.message());
                return;
            }
            self->m_nId = self->m_Shared.m_Core.OnConnect(self, self->m_strRemote, Clock::now());
            if (self->m_nId != 0) {
                self->Read();
            }
        });
    }

    void Read() {
        m_Ws.async_read(m_Buffer, [self = this->shared_from_this()](
                                      beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            m_Shared.m_Core.OnDisconnected(m_nId);
            Finish();
            return;
        }
        const auto data = m_Buffer.cdata();
        m_Shared.m_Core.OnFrame(
            m_nId, std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()),
            Clock::now());
        m_Buffer.consume(m_Buffer.size());
        if (!m_bClosing) {
            Read();
        }
    }

    void Queue(const SharedBytes& frame) {
        if (m_bFinished || m_bClosing) {
            return;
        }
        if (m_Queue.size() >= m_Shared.m_Config.m_nMaxQueuedFrames) {
            // A peer that does not read its frames must not make the server hold them all.
            Log::Info("connection " + std::to_string(m_nId) + " dropped: backlog full");
            m_Queue.clear();
            m_Shared.m_Core.OnDisconnected(m_nId);
            Finish();
            return;
        }
        m_Queue.push_back(frame);
        if (!m_bWriting) {
            WriteNext();
        }
    }

    void WriteNext() {
        m_bWriting = true;
        m_Ws.async_write(net::buffer(*m_Queue.front()),
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->OnWrite(ec);
                         });
    }

    void OnWrite(beast::error_code ec) {
        m_bWriting = false;
        // Finished: the backlog was dropped while this write was under way, so the queue no
        // longer holds the frame just written.
        if (ec || m_bFinished) {
            m_Queue.clear();
            Finish();
            return;
        }
        m_Queue.pop_front();
        if (!m_Queue.empty()) {
            WriteNext();
        } else if (m_bClosing) {
            CloseHandshake();
        }
    }

    void BeginClose(E_DISCONNECT_CAUSE cause) {
        if (m_bClosing || m_bFinished) {
            return;
        }
        m_bClosing = true;
        m_eCause = cause;
        m_CloseTimer.expires_after(kCloseGrace);
        m_CloseTimer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (!ec) {
                self->Finish();
            }
        });
        if (!m_bWriting && m_Queue.empty()) {
            CloseHandshake();
        }
    }

    void CloseHandshake() {
        if (m_bCloseSent || m_bFinished) {
            return;
        }
        m_bCloseSent = true;
        const auto code = static_cast<uint16_t>(kCloseCodeBase + static_cast<uint16_t>(m_eCause));
        m_Ws.async_close(ws::close_reason(code),
                         [self = this->shared_from_this()](beast::error_code) { self->Finish(); });
    }

    void Finish() {
        if (m_bFinished) {
            return;
        }
        m_bFinished = true;
        m_CloseTimer.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(m_Ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_Ws).socket().close(ignored);
    }

    ws::stream<StreamOf<kTls>> m_Ws;
    Shared& m_Shared;
    net::steady_timer m_CloseTimer;
    beast::flat_buffer m_Buffer;
    std::deque<SharedBytes> m_Queue;
    std::string m_strRemote;
    uint64_t m_nId = 0;
    bool m_bWriting = false;
    bool m_bClosing = false;
    bool m_bCloseSent = false;
    bool m_bFinished = false;
    E_DISCONNECT_CAUSE m_eCause = E_DISCONNECT_CAUSE::NONE;
};

}  // namespace

struct RoomServer::Impl {
    explicit Impl(ServerConfig config)
        : m_Core(config),
          m_Config(std::move(config)),
          m_Shared{m_Core, m_Config},
          m_Ios(MakeIos(std::max<std::size_t>(1, m_Config.m_nThreads))),
          m_Acceptor(net::make_strand(*m_Ios[0])),
          m_Tick(m_Acceptor.get_executor()) {}

    // One io_context per thread: a single shared one makes its threads fight over its queue.
    static std::vector<std::unique_ptr<net::io_context>> MakeIos(std::size_t n) {
        std::vector<std::unique_ptr<net::io_context>> ios;
        for (std::size_t i = 0; i < n; ++i) {
            ios.push_back(std::make_unique<net::io_context>(1));
        }
        return ios;
    }

    net::io_context& NextIo() { return *m_Ios[m_nNextIo++ % m_Ios.size()]; }

    bool Listen(std::string& error) {
        beast::error_code ec;
        const auto address = net::ip::make_address(m_Config.m_strAddress, ec);
        if (ec) {
            error = "bad address '" + m_Config.m_strAddress + "'";
            return false;
        }
        const tcp::endpoint endpoint(address, m_Config.m_nPort);
        m_Acceptor.open(endpoint.protocol(), ec);
        if (!ec) {
            m_Acceptor.set_option(net::socket_base::reuse_address(true), ec);
        }
        if (!ec) {
            m_Acceptor.bind(endpoint, ec);
        }
        if (!ec) {
            m_Acceptor.listen(net::socket_base::max_listen_connections, ec);
        }
        if (ec) {
            error = "cannot listen on " + m_Config.m_strAddress + ":" +
                    std::to_string(m_Config.m_nPort) + ": " + ec.message();
            return false;
        }
        m_nPort = m_Acceptor.local_endpoint().port();
        return true;
    }

    bool SetUpTls(std::string& error) {
        if (!m_Config.UsesTls()) {
            return true;
        }
        m_Tls = std::make_unique<ssl::context>(ssl::context::tls_server);
        beast::error_code ec;
        m_Tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                               ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                               ssl::context::no_tlsv1_1,
                           ec);
        if (!ec) {
            m_Tls->use_certificate_chain_file(m_Config.m_strTlsCertificate, ec);
        }
        if (ec) {
            error = "cannot load TLS certificate '" + m_Config.m_strTlsCertificate +
                    "': " + ec.message();
            return false;
        }
        m_Tls->use_private_key_file(m_Config.m_strTlsKey, ssl::context::pem, ec);
        if (ec) {
            error = "cannot load TLS key '" + m_Config.m_strTlsKey + "': " + ec.message();
            return false;
        }
        return true;
    }

    void AcceptNext() {
        // Each io_context runs on exactly one thread, so a session needs no strand of its own:
        // a frame relayed to it costs one post instead of a post plus the strand's hand-over.
        m_Acceptor.async_accept(NextIo(), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == net::error::operation_aborted || !m_Acceptor.is_open()) {
                return;
            }
            if (ec) {
                // Out of descriptors, usually: wait a little instead of spinning.
                Log::Info("accept failed: " + ec.message());
                m_Retry = std::make_unique<net::steady_timer>(m_Acceptor.get_executor());
                m_Retry->expires_after(std::chrono::milliseconds(50));
                m_Retry->async_wait([this](beast::error_code e) {
                    if (!e) {
                        AcceptNext();
                    }
                });
                return;
            }
            socket.set_option(tcp::no_delay(true), ec);
            if (m_Tls) {
                std::make_shared<Session<true>>(std::move(socket), m_Shared, m_Tls.get())->Run();
            } else {
                std::make_shared<Session<false>>(std::move(socket), m_Shared, nullptr)->Run();
            }
            AcceptNext();
        });
    }

    void TickNext() {
        const auto period = std::chrono::milliseconds(
            std::clamp<uint32_t>(m_Config.m_nClientTimeoutMs / 4, 10, 250));
        m_Tick.expires_after(period);
        m_Tick.async_wait([this](beast::error_code ec) {
            if (ec) {
                return;
            }
            m_Core.CheckTimeouts(Clock::now());
            TickNext();
        });
    }

    // Declaration order matters: sessions still queued in the io_context when it is destroyed
    // use the shared state and the TLS context, so those outlive it.
    RoomServerCore m_Core;
    ServerConfig m_Config;
    Shared m_Shared;
    std::unique_ptr<ssl::context> m_Tls;
    std::vector<std::unique_ptr<net::io_context>> m_Ios;
    std::size_t m_nNextIo = 0;  // used on the acceptor's strand only
    tcp::acceptor m_Acceptor;
    net::steady_timer m_Tick;
    std::unique_ptr<net::steady_timer> m_Retry;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> m_Works;
    std::vector<std::thread> m_Threads;
    uint16_t m_nPort = 0;
    bool m_bRunning = false;
};

RoomServer::RoomServer(ServerConfig config) : m_pImpl(std::make_unique<Impl>(std::move(config))) {}

RoomServer::~RoomServer() {
    Stop();
}

bool RoomServer::Start(std::string& error) {
    Impl& impl = *m_pImpl;
    if (impl.m_bRunning) {
        return true;
    }
    if (!impl.SetUpTls(error) || !impl.Listen(error)) {
        return false;
    }
    impl.m_bRunning = true;
    net::dispatch(impl.m_Acceptor.get_executor(), [&impl] {
        impl.AcceptNext();
        impl.TickNext();
    });
    for (auto& io : impl.m_Ios) {
        impl.m_Works.push_back(net::make_work_guard(*io));
        impl.m_Threads.emplace_back([ctx = io.get()] { ctx->run(); });
    }
    Log::Info(std::string("room server listening on ") + impl.m_Config.m_strAddress + ":" +
              std::to_string(impl.m_nPort) + (impl.m_Tls ? " (TLS)" : ""));
    return true;
}

uint16_t RoomServer::Port() const {
    return m_pImpl->m_nPort;
}

void RoomServer::Stop() {
    Impl& impl = *m_pImpl;
    if (!impl.m_bRunning) {
        return;
    }
    impl.m_bRunning = false;
    std::promise<void> stopped;
    net::post(impl.m_Acceptor.get_executor(), [&impl, &stopped] {
        beast::error_code ignored;
        impl.m_Acceptor.close(ignored);
        impl.m_Tick.cancel();
        if (impl.m_Retry) {
            impl.m_Retry->cancel();
        }
        stopped.set_value();
    });
    stopped.get_future().wait();
    impl.m_Core.Shutdown();
    // Give the goodbyes time to reach the clients; sessions end as their close completes.
    const auto deadline = Clock::now() + kCloseGrace + std::chrono::milliseconds(500);
    while (impl.m_Shared.m_nLiveSessions.load() > 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    impl.m_Works.clear();
    for (auto& io : impl.m_Ios) {
        io->stop();
    }
    for (std::thread& t : impl.m_Threads) {
        t.join();
    }
    impl.m_Threads.clear();
    Log::Info("room server stopped");
}

ServerStats RoomServer::Stats() const {
    return m_pImpl->m_Core.Stats();
}

}  // namespace roomserver
