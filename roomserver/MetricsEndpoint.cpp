// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include "MetricsEndpoint.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <future>

namespace roomserver {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

constexpr auto kRequestTimeout = std::chrono::seconds(5);
constexpr std::size_t kMaxRequestBytes = 8 * 1024;

// One connection's request and answer. The handler of the pending read or write holds a shared_ptr
// to the object, so it must be made by make_shared; when the last handler is gone, the object and
// its socket go too.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(tcp::socket socket, std::function<std::string()> metrics)
        : m_Stream(std::move(socket)), m_Metrics(std::move(metrics)) {
        // A longer header, or a request with a body, fails the read, and Run then drops the
        // connection without an answer.
        m_Parser.header_limit(kMaxRequestBytes);
        m_Parser.body_limit(0);
    }

    void Run() {
        // Set once for the whole exchange: Answer does not renew it, so reading and writing share
        // the five seconds.
        m_Stream.expires_after(kRequestTimeout);
        http::async_read(m_Stream, m_Buffer, m_Parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (!ec) {
                                 self->Answer(self->m_Parser.get());
                             }
                         });
    }

private:
    // The method is checked before the path, so a POST to an unknown path gets 405, not 404. The
    // target is compared whole: "/metrics?x=1" is not found.
    void Answer(const http::request<http::empty_body>& request) {
        m_Response.version(request.version());
        m_Response.keep_alive(false);
        m_Response.set(http::field::content_type, "text/plain; charset=utf-8");
        if (request.method() != http::verb::get) {
            m_Response.result(http::status::method_not_allowed);
            m_Response.body() = "GET only\n";
        } else if (request.target() == "/health") {
            m_Response.result(http::status::ok);
            m_Response.body() = "ok\n";
        } else if (request.target() == "/metrics") {
            m_Response.result(http::status::ok);
            m_Response.body() = m_Metrics();
        } else {
            m_Response.result(http::status::not_found);
            m_Response.body() = "/health or /metrics\n";
        }
        // Sets Content-Length from the body, so it has to come after the body is filled in.
        m_Response.prepare_payload();
        http::async_write(m_Stream, m_Response,
                          [self = shared_from_this()](beast::error_code, std::size_t) {
                              beast::error_code ignored;
                              self->m_Stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                          });
    }

    beast::tcp_stream m_Stream;
    std::function<std::string()> m_Metrics;
    beast::flat_buffer m_Buffer;
    http::request_parser<http::empty_body> m_Parser;
    http::response<http::string_body> m_Response;
};

}  // namespace

// The accept loop, held by shared_ptr so that a pending accept keeps it alive. Accepted sockets
// take over the acceptor's strand, so the metrics function runs for one request at a time.
struct MetricsEndpoint::Impl : std::enable_shared_from_this<MetricsEndpoint::Impl> {
    Impl(net::io_context& io, std::function<std::string()> metrics)
        : m_Acceptor(net::make_strand(io)), m_Metrics(std::move(metrics)) {}

    void AcceptNext() {
        m_Acceptor.async_accept(
            [self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
                // Closing aborts a waiting accept, but one that had already completed arrives
                // without that error; is_open catches it. Without this exit the loop would go on
                // accepting on a closed socket. Other errors cost only that one connection.
                if (ec == net::error::operation_aborted || !self->m_Acceptor.is_open()) {
                    return;
                }
                if (!ec) {
                    std::make_shared<Exchange>(std::move(socket), self->m_Metrics)->Run();
                }
                self->AcceptNext();
            });
    }

    tcp::acceptor m_Acceptor;
    std::function<std::string()> m_Metrics;
    uint16_t m_nPort = 0;
};

MetricsEndpoint::MetricsEndpoint(net::io_context& io, std::function<std::string()> metrics)
    : m_pImpl(std::make_shared<Impl>(io, std::move(metrics))) {}

MetricsEndpoint::~MetricsEndpoint() = default;

// Each step runs only if those before it succeeded, so the message tells of the first failure. The
// address option must precede bind to have an effect on it.
bool MetricsEndpoint::Start(uint16_t port, std::string& error) {
    beast::error_code ec;
    // Loopback only: the figures are for the machine's own monitoring, not for the players.
    const tcp::endpoint endpoint(net::ip::make_address_v4("127.0.0.1"), port);
    auto& acceptor = m_pImpl->m_Acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        error =
            "cannot listen for metrics on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    // Read back from the socket, since for port 0 the system picks the number.
    m_pImpl->m_nPort = acceptor.local_endpoint().port();
    net::dispatch(acceptor.get_executor(), [impl = m_pImpl] { impl->AcceptNext(); });
    return true;
}

uint16_t MetricsEndpoint::Port() const {
    return m_pImpl->m_nPort;
}

// The acceptor is closed on its strand, where the accept handler runs, so the two never touch it
// at once. The wait needs a running io_context, and it keeps the promise on this stack alive until
// the handler has set it. Exchanges already begun finish by themselves.
void MetricsEndpoint::Stop() {
    std::promise<void> stopped;
    net::post(m_pImpl->m_Acceptor.get_executor(), [impl = m_pImpl, &stopped] {
        beast::error_code ignored;
        impl->m_Acceptor.close(ignored);
        stopped.set_value();
    });
    stopped.get_future().wait();
}

}  // namespace roomserver
