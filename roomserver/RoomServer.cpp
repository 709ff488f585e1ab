// With MetricsEndpoint.cpp, the server translation units that see Boost.Beast: slow to compile.
#include "RoomServer.h"

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <future>
#include <thread>
#include <vector>

#include "MetricsEndpoint.h"
#include "Session.h"

namespace roomserver {

using namespace session;

// Accepts TCP connections, spreads them over one io_context per thread and starts a plain or TLS
// session for each, while a timer has the core look for silent clients. Start prepares TLS, the
// listener and the metrics endpoint before it starts a thread, so a failure leaves none to join.
// The acceptor, its retry timer and the tick share one strand on the first io_context, and Stop
// posts their cancellation to it. Stop then shuts the core down, waits a bounded time for the live
// sessions to end and joins the threads.
struct RoomServer::Impl {
    // Members are initialised in the order of their declaration: m_Core copies config before
    // m_Config takes it by move, and what follows reads m_Config, not the moved-from parameter. A
    // thread count of 0 becomes 1, because the acceptor needs m_Ios[0].
    explicit Impl(ServerConfig config)
        : m_Core(config, m_Log),
          m_Config(std::move(config)),
          m_Caps(m_Config.m_nMaxConnectionsPerAddress, m_Config.m_nMaxHandshakesPerAddress),
          m_Shared{m_Core, m_Config, m_Caps},
          m_Ios(MakeIos(std::max<std::size_t>(1, m_Config.m_nThreads))),
          m_Outboxes(MakeOutboxes(m_Ios)),
          m_Acceptor(net::make_strand(*m_Ios[0])),
          m_Tick(m_Acceptor.get_executor()) {}

    // One io_context per thread: a single shared one makes its threads fight over its queue.
    static std::vector<std::unique_ptr<net::io_context>> MakeIos(std::size_t n) {
        std::vector<std::unique_ptr<net::io_context>> ios;
        for (std::size_t i = 0; i < n; ++i) {
            // The hint 1 tells Asio that a single thread will run this context. The unique_ptr
            // keeps the address fixed, which the outboxes, sockets and threads rely on.
            ios.push_back(std::make_unique<net::io_context>(1));
        }
        return ios;
    }

    static std::vector<std::unique_ptr<Outbox>> MakeOutboxes(
        const std::vector<std::unique_ptr<net::io_context>>& ios) {
        std::vector<std::unique_ptr<Outbox>> outboxes;
        for (const auto& io : ios) {
            // Outbox i belongs to io_context i, so choosing an outbox also chooses the thread its
            // sessions run on.
            outboxes.push_back(std::make_unique<Outbox>(*io));
        }
        return outboxes;
    }

    // Round robin: with three outboxes, successive calls return number 0, 1, 2 and then 0 again.
    Outbox& NextOutbox() { return *m_Outboxes[m_nNextIo++ % m_Outboxes.size()]; }

    // Each step runs only while ec is clear, so the message reports the first step that failed.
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
            // Must come before bind to have an effect. It lets a restarted server bind while old
            // connections on the port still linger.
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
        // Read back from the socket, because with a configured port of 0 the system picks one.
        m_nPort = m_Acceptor.local_endpoint().port();
        return true;
    }

    // Without TLS this succeeds and leaves m_Tls null, and Admit picks the session type by that
    // pointer.
    bool SetUpTls(std::string& error) {
        if (!m_Config.UsesTls()) {
            return true;
        }
        m_Tls = std::make_unique<ssl::context>(ssl::context::tls_server);
        beast::error_code ec;
        // tls_server negotiates the version; these options rule out everything below TLS 1.2.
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
        // Loaded after the certificate, so OpenSSL can report a key that does not belong to it.
        m_Tls->use_private_key_file(m_Config.m_strTlsKey, ssl::context::pem, ec);
        if (ec) {
            error = "cannot load TLS key '" + m_Config.m_strTlsKey + "': " + ec.message();
            return false;
        }
        return true;
    }

    // Keeps one accept outstanding: the handler starts the next after it has dealt with a socket,
    // or leaves that to the retry timer. The outbox is chosen beforehand because the new socket is
    // created on its io_context.
    void AcceptNext() {
        // Each io_context runs on exactly one thread, so a session needs no strand of its own:
        // a frame relayed to it costs one post instead of a post plus the strand's hand-over.
        Outbox& outbox = NextOutbox();
        m_Acceptor.async_accept(
            outbox.Io(), [this, &outbox](beast::error_code ec, tcp::socket socket) {
                // An accept may have completed just before Stop closed the acceptor; its handler
                // then sees no error. Without the is_open test it would admit a session during the
                // stop.
                if (ec == net::error::operation_aborted || !m_Acceptor.is_open()) {
                    return;
                }
                if (ec) {
                    // Out of descriptors, usually: wait a little instead of spinning.
                    RefuseAtAccept("accept failed: " + ec.message());
                    // A member rather than a local, so that it outlives this handler and Stop can
                    // cancel it. The previous timer has already fired when it is replaced, since
                    // only its handler leads back here.
                    m_Retry = std::make_unique<net::steady_timer>(m_Acceptor.get_executor());
                    m_Retry->expires_after(std::chrono::milliseconds(50));
                    m_Retry->async_wait([this](beast::error_code e) {
                        if (!e) {
                            AcceptNext();
                        }
                    });
                    return;
                }
                Admit(std::move(socket), outbox);
                AcceptNext();
            });
    }

    // Handshakes under way count with the connections: beyond the cap (and the few that may
    // still be told SERVER_FULL), or beyond an address's share, the socket is closed at once.
    void Admit(tcp::socket socket, Outbox& outbox) {
        beast::error_code ec;
        // The peer may be gone already, so the error is taken as a code and the address becomes
        // "?" instead of an exception ending the thread.
        const auto endpoint = socket.remote_endpoint(ec);
        const std::string address = ec ? "?" : endpoint.address().to_string();
        // The counter is signed: a negative value cast straight to size_t would become huge and
        // refuse everybody.
        const auto live = static_cast<std::size_t>(std::max(0, m_Shared.m_nLiveSessions.load()));
        if (live >= m_Config.m_nMaxConnections + kFullNoticeSlack) {
            RefuseAtAccept("connection from " + address + " refused: too many connections");
            return;
        }
        if (!m_Caps.Admit(address)) {
            RefuseAtAccept("connection from " + address + " refused: too many from that address");
            return;
        }
        // Turns off Nagle's algorithm, so small frames leave without waiting for more data. A
        // failure is ignored, as the connection works without it.
        socket.set_option(tcp::no_delay(true), ec);
        if (m_Tls) {
            // No reference is kept here: once Run returns, the session lives only through the
            // references it has taken itself.
            std::make_shared<Session<true>>(std::move(socket), m_Shared, m_Tls.get(), address,
                                            outbox)
                ->Run();
        } else {
            std::make_shared<Session<false>>(std::move(socket), m_Shared, nullptr, address, outbox)
                ->Run();
        }
    }

    // A flood of refused sockets must not become a flood of log lines: one a second at most,
    // with the count of the others. Runs on the acceptor's strand only.
    void RefuseAtAccept(const std::string& what) {
        ++m_Shared.m_nRefusedAtAccept;
        ++m_nUnloggedAccepts;
        const auto now = Clock::now();
        // For example, a refusal is logged and four more follow within the second. A sixth after
        // that second brings the count to 5 and logs "(4 more)". If no further refusal comes, the
        // four stay unlogged.
        if (now - m_LastAcceptLog >= std::chrono::seconds(1)) {
            m_LastAcceptLog = now;
            m_Log.Info(what + (m_nUnloggedAccepts > 1
                                   ? " (" + std::to_string(m_nUnloggedAccepts - 1) + " more)"
                                   : std::string()));
            m_nUnloggedAccepts = 0;
        }
    }

    std::string MetricsText() const;
    ServerStats Stats() const;

    // The period is a quarter of the client timeout, kept within 10 to 250 ms: 600 gives 150,
    // 10000 gives 250 and 20 gives 10. The timer is set again only after the check has finished,
    // so checks never overlap.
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
    // use the shared state and the TLS context, so those outlive it; all of them log.
    ServerLog m_Log;
    RoomServerCore m_Core;
    ServerConfig m_Config;
    AddressCaps m_Caps;
    Shared m_Shared;
    // Null without TLS.
    std::unique_ptr<ssl::context> m_Tls;
    std::vector<std::unique_ptr<net::io_context>> m_Ios;
    // After the io_contexts: the sessions still in an outbox close their sockets as it goes.
    std::vector<std::unique_ptr<Outbox>> m_Outboxes;
    std::size_t m_nNextIo = 0;  // used on the acceptor's strand only
    tcp::acceptor m_Acceptor;
    net::steady_timer m_Tick;
    // Null until an accept first fails.
    std::unique_ptr<net::steady_timer> m_Retry;
    std::unique_ptr<MetricsEndpoint> m_Metrics;
    Clock::time_point m_LastAcceptLog;
    // Refusals since the last logged line, the current one included.
    uint64_t m_nUnloggedAccepts = 0;
    // Keep run() from returning while a context has nothing to do, such as one without a session
    // yet.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> m_Works;
    std::vector<std::thread> m_Threads;
    uint16_t m_nPort = 0;
    // A plain bool without a lock, so calls to Start and Stop must not overlap.
    bool m_bRunning = false;
};

RoomServer::RoomServer(ServerConfig config) : m_pImpl(std::make_unique<Impl>(std::move(config))) {}

// Destroying a std::thread that is still joinable ends the process, so the threads must be joined
// before m_pImpl goes.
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
    // Tests whether a port is set, not its value, so a metrics port of 0 also turns the endpoint
    // on.
    if (impl.m_Config.m_MetricsPort) {
        impl.m_Metrics = std::make_unique<MetricsEndpoint>(*impl.m_Ios[0],
                                                           [&impl] { return impl.MetricsText(); });
        if (!impl.m_Metrics->Start(*impl.m_Config.m_MetricsPort, error)) {
            impl.m_Metrics.reset();
            beast::error_code ignored;
            // Releases the listening port, so that a failed Start does not keep it and a later one
            // can open the acceptor again.
            impl.m_Acceptor.close(ignored);
            return false;
        }
    }
    impl.m_bRunning = true;
    // No thread runs the context yet, so this is only queued; the first thread picks it up on the
    // strand.
    net::dispatch(impl.m_Acceptor.get_executor(), [&impl] {
        impl.AcceptNext();
        impl.TickNext();
    });
    for (auto& io : impl.m_Ios) {
        // The guard must exist before the thread starts, or run() on an idle context would return
        // at once.
        impl.m_Works.push_back(net::make_work_guard(*io));
        // Captures the raw pointer by value, since the loop variable is gone when the thread reads
        // it.
        impl.m_Threads.emplace_back([ctx = io.get()] { ctx->run(); });
    }
    impl.m_Log.Info(std::string("room server listening on ") + impl.m_Config.m_strAddress + ":" +
                    std::to_string(impl.m_nPort) + (impl.m_Tls ? " (TLS)" : ""));
    if (impl.m_Metrics) {
        impl.m_Log.Info("metrics on 127.0.0.1:" + std::to_string(impl.m_Metrics->Port()));
    }
    return true;
}

uint16_t RoomServer::Port() const {
    return m_pImpl->m_nPort;
}

// Must not be called from a network thread, which would wait for itself and then join itself. A
// second call returns at once.
void RoomServer::Stop() {
    Impl& impl = *m_pImpl;
    if (!impl.m_bRunning) {
        return;
    }
    impl.m_bRunning = false;
    std::promise<void> stopped;
    // The acceptor and the timers are not thread-safe, so they are touched on their strand only.
    net::post(impl.m_Acceptor.get_executor(), [&impl, &stopped] {
        beast::error_code ignored;
        impl.m_Acceptor.close(ignored);
        impl.m_Tick.cancel();
        if (impl.m_Retry) {
            impl.m_Retry->cancel();
        }
        stopped.set_value();
    });
    // The handler refers to the promise on this stack, so leaving earlier would let it use a dead
    // object. After the wait no new session is admitted.
    stopped.get_future().wait();
    if (impl.m_Metrics) {
        impl.m_Metrics->Stop();
    }
    impl.m_Core.Shutdown();
    // Give the goodbyes time to reach the clients; sessions end as their close completes.
    const auto deadline = Clock::now() + kCloseGrace + std::chrono::milliseconds(500);
    while (impl.m_Shared.m_nLiveSessions.load() > 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    impl.m_Works.clear();
    for (auto& io : impl.m_Ios) {
        // Makes run() return even if handlers are pending; those are destroyed later with their
        // context.
        io->stop();
    }
    for (std::thread& t : impl.m_Threads) {
        t.join();
    }
    impl.m_Threads.clear();
    // Only after the join, when no thread can still be running the endpoint's handlers.
    impl.m_Metrics.reset();
    impl.m_Log.Info("room server stopped");
    impl.m_Log.Flush(std::chrono::seconds(1));
}

ServerStats RoomServer::Stats() const {
    return m_pImpl->Stats();
}

// The core never sees sockets refused at accept or still in their handshake, so these two counts
// come from the shared state.
ServerStats RoomServer::Impl::Stats() const {
    ServerStats s = m_Core.Stats();
    s.m_nRefusedAtAccept = m_Shared.m_nRefusedAtAccept.load();
    s.m_nHandshakes = m_Shared.m_nHandshakes.load();
    return s;
}

void RoomServer::LogInfo(std::string_view line) {
    m_pImpl->m_Log.Info(line);
}

uint16_t RoomServer::MetricsPort() const {
    return m_pImpl->m_Metrics ? m_pImpl->m_Metrics->Port() : 0;
}

// Builds the Prometheus text format from one snapshot of the counters.
std::string RoomServer::Impl::MetricsText() const {
    const ServerStats s = Stats();
    std::string out;
    std::string last;
    const auto line = [&](const std::string& name, uint64_t value, const std::string& help) {
        // Cuts the labels off: "closes_total{cause=...}" gives "closes_total", and a name without
        // a brace stays whole. HELP is written when the family changes, so the samples of one
        // family must follow each other.
        const std::string family = name.substr(0, name.find('{'));
        if (family != last) {
            out += "# HELP napoleon_room_" + family + " " + help + "\n";
            last = family;
        }
        out += "napoleon_room_" + name + " " + std::to_string(value) + "\n";
    };
    line("connections", s.m_nConnections, "open connections");
    line("handshakes", s.m_nHandshakes, "connections still in their handshake");
    line("rooms", s.m_nRooms, "rooms");
    line("frames_in_total", s.m_nFramesIn, "frames received");
    line("frames_out_total", s.m_nFramesOut, "frames queued to clients");
    line("protocol_errors_total", s.m_nProtocolErrors, "malformed frames");
    line("queued_bytes", s.m_nQueuedBytes, "bytes of outgoing backlogs");
    line("memory_used_bytes", s.m_nMemoryUsed, "the memory budget's estimate");
    line("memory_peak_bytes", s.m_nMemoryPeak, "the estimate's peak");
    line("memory_budget_bytes", s.m_nMemoryLimit, "the memory budget");
    line("log_lines_dropped_total", s.m_nDroppedLogLines, "log lines dropped, the log being full");
    line("operations_refused_total", s.m_nRefusedOperations, "OPERATION_REFUSED answers");
    line("refused_at_accept_total", s.m_nRefusedAtAccept,
         "sockets closed at once: connection or per-address caps");
    // The index is the numeric value of the enum, which gives the label; entry 0 gets no line.
    for (std::size_t i = 1; i < s.m_Closes.size(); ++i) {
        line("closes_total{cause=\"" + NameOf(static_cast<E_DISCONNECT_CAUSE>(i)) + "\"}",
             s.m_Closes[i], "connections the server closed or refused, by cause");
    }
    for (std::size_t i = 1; i < s.m_RoomErrors.size(); ++i) {
        line("room_refusals_total{error=\"" + NameOf(static_cast<platform::wire::E_ROOM_ERROR>(i)) +
                 "\"}",
             s.m_RoomErrors[i], "creates and joins refused, by error");
    }
    return out;
}

}  // namespace roomserver
