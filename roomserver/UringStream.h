#pragma once

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include "Uring.h"

// The lowest stream layer on the thread's io_uring, in place of beast::tcp_stream: a read is a
// recv request, a write one sendmsg request with all its buffers, and both go to the kernel
// with the other requests of the turn. The socket stays an Asio socket for everything else
// (addresses, options, shutdown). Like the TCP stream it has one read and one write under way
// at most, a deadline that cuts both off, and a close that cancels them.
//
// Completions arrive from the ring's dispatch, which runs on the stream's only thread, and
// call the handlers directly: never from inside the call that started the operation.
namespace roomserver::session {

namespace net = boost::asio;
namespace beast = boost::beast;
using tcp = net::ip::tcp;

// The stream's one constructor argument, so that the TLS layer can hand it through.
struct UringSocket {
    tcp::socket m_Socket;
    Uring& m_Ring;
};

class UringStream {
public:
    using executor_type = net::any_io_executor;
    using socket_type = tcp::socket;

    explicit UringStream(UringSocket&& s) : m_p(std::make_shared<State>(std::move(s))) {}

    executor_type get_executor() noexcept { return m_p->m_Socket.get_executor(); }
    socket_type& socket() noexcept { return m_p->m_Socket; }
    const socket_type& socket() const noexcept { return m_p->m_Socket; }

    // Operations under way when the deadline passes, and any started after, fail with
    // beast::error::timeout, and the socket is closed.
    void expires_after(std::chrono::steady_clock::duration limit) {
        m_p->m_Timer.expires_after(limit);
        m_p->m_Timer.async_wait([weak = std::weak_ptr<State>(m_p)](beast::error_code ec) {
            if (ec) {
                return;
            }
            if (const auto state = weak.lock()) {
                state->m_bTimedOut = true;
                state->Close();
            }
        });
    }
    void expires_never() { m_p->m_Timer.cancel(); }

    // Cancels what is under way (it completes with operation_aborted) and closes the socket.
    void Close() { m_p->Close(); }

    template <class Buffers, class Token>
    auto async_read_some(const Buffers& buffers, Token&& token) {
        return net::async_initiate<Token, void(beast::error_code, std::size_t)>(
            [this](auto handler, const Buffers& b) { m_p->StartRead(b, std::move(handler)); },
            token, buffers);
    }

    template <class Buffers, class Token>
    auto async_write_some(const Buffers& buffers, Token&& token) {
        return net::async_initiate<Token, void(beast::error_code, std::size_t)>(
            [this](auto handler, const Buffers& b) { m_p->StartWrite(b, std::move(handler)); },
            token, buffers);
    }

    // Where the WebSocket teardown reads the peer's last bytes into, to drop them.
    // Made on first use: every connection has a stream, few of them are torn down at once.
    net::mutable_buffer DrainBuffer() {
        if (!m_p->m_pDrain) {
            m_p->m_pDrain = std::make_unique<std::array<char, 512>>();
        }
        return net::buffer(*m_p->m_pDrain);
    }

private:
    class Completion {
    public:
        virtual ~Completion() = default;
        virtual void Invoke(beast::error_code ec, std::size_t n) = 0;
    };

    template <class Handler>
    class CompletionOf final : public Completion {
    public:
        explicit CompletionOf(Handler&& handler) : m_Handler(std::move(handler)) {}
        void Invoke(beast::error_code ec, std::size_t n) override {
            Handler handler(std::move(m_Handler));
            std::move(handler)(ec, n);
        }

    private:
        Handler m_Handler;
    };

    struct State;

    class Operation final : public Uring::Request {
    public:
        Operation(State& state, bool read) : m_State(state), m_bRead(read) {}
        void Complete(int result) override { m_State.Completed(*this, result); }
        // Teardown: the handler goes without being called, and with it what it holds.
        void Abandon() override { std::unique_ptr<Completion> gone = std::move(m_pDone); }

        State& m_State;
        const bool m_bRead;
        std::unique_ptr<Completion> m_pDone;
    };

    // Buffers in one sendmsg; the gather layer above sends at most this many at a time.
    static constexpr std::size_t kMaxBuffers = 64;

    struct State {
        explicit State(UringSocket&& s)
            : m_Socket(std::move(s.m_Socket)),
              m_Ring(s.m_Ring),
              m_Timer(m_Socket.get_executor()),
              m_Read(*this, true),
              m_Write(*this, false) {}
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        template <class Buffers, class Handler>
        void StartRead(const Buffers& buffers, Handler handler) {
            net::mutable_buffer first;
            for (auto it = net::buffer_sequence_begin(buffers);
                 it != net::buffer_sequence_end(buffers); ++it) {
                first = *it;
                if (first.size() > 0) {
                    break;
                }
            }
            if (!Usable(first.size(), handler)) {
                return;
            }
            m_Read.m_pDone = std::make_unique<CompletionOf<Handler>>(std::move(handler));
            m_Ring.Recv(m_Read, m_Socket.native_handle(), first.data(), first.size());
        }

        template <class Buffers, class Handler>
        void StartWrite(const Buffers& buffers, Handler handler) {
            // Sized to the write, not to the largest one: most writes are a frame or two.
            m_Iov.clear();
            std::size_t total = 0;
            for (auto it = net::buffer_sequence_begin(buffers);
                 it != net::buffer_sequence_end(buffers) && m_Iov.size() < kMaxBuffers; ++it) {
                const net::const_buffer b(*it);
                if (b.size() > 0) {
                    m_Iov.push_back(iovec{const_cast<void*>(b.data()), b.size()});
                    total += b.size();
                }
            }
            if (!Usable(total, handler)) {
                return;
            }
            m_Message = msghdr{};
            m_Message.msg_iov = m_Iov.data();
            m_Message.msg_iovlen = m_Iov.size();
            m_Write.m_pDone = std::make_unique<CompletionOf<Handler>>(std::move(handler));
            m_Ring.SendMsg(m_Write, m_Socket.native_handle(), &m_Message);
        }

        // An empty transfer, or one on a closed socket, completes at once (but not inside
        // the call that started it).
        template <class Handler>
        bool Usable(std::size_t size, Handler& handler) {
            if (size > 0 && m_Socket.is_open()) {
                return true;
            }
            beast::error_code ec;
            if (size > 0) {
                ec = m_bTimedOut ? beast::error_code(beast::error::timeout)
                                 : beast::error_code(net::error::bad_descriptor);
            }
            net::post(m_Socket.get_executor(),
                      beast::bind_front_handler(std::move(handler), ec, std::size_t(0)));
            return false;
        }

        void Completed(Operation& op, int result) {
            beast::error_code ec;
            std::size_t n = 0;
            if (result > 0) {
                n = static_cast<std::size_t>(result);
            } else if (result == 0 && op.m_bRead) {
                ec = net::error::eof;
            } else if (result == -ECANCELED && m_bTimedOut) {
                ec = beast::error::timeout;
            } else if (result < 0) {
                ec = beast::error_code(-result, net::error::get_system_category());
            }
            // The handler may end the session and with it this state.
            std::unique_ptr<Completion> done = std::move(op.m_pDone);
            done->Invoke(ec, n);
        }

        // Requests still waiting for the turn's submission go to the kernel before the
        // descriptor is closed: after it, its number may already name another connection.
        void Close() {
            if (!m_Socket.is_open()) {
                return;
            }
            m_Timer.cancel();
            if (m_Read.Pending() || m_Write.Pending()) {
                m_Ring.Cancel(m_Read);
                m_Ring.Cancel(m_Write);
                m_Ring.SubmitNow();
            }
            beast::error_code ignored;
            m_Socket.close(ignored);
        }

        tcp::socket m_Socket;
        Uring& m_Ring;
        net::steady_timer m_Timer;
        Operation m_Read;
        Operation m_Write;
        std::vector<iovec> m_Iov;
        msghdr m_Message{};
        std::unique_ptr<std::array<char, 512>> m_pDrain;
        bool m_bTimedOut = false;
    };

    std::shared_ptr<State> m_p;
};

// The WebSocket layer's close, as for a TCP socket: the sending side is shut, what the peer
// still sends is read and dropped until it closes its side, then the socket is closed.
template <class Handler>
class UringTeardown {
public:
    UringTeardown(UringStream& stream, Handler&& handler)
        : m_Stream(stream), m_Handler(std::move(handler)) {}

    void operator()(beast::error_code ec, std::size_t) {
        if (!ec) {
            UringStream& stream = m_Stream;
            stream.async_read_some(stream.DrainBuffer(), std::move(*this));
            return;
        }
        if (ec == net::error::eof) {
            ec = {};
        }
        m_Stream.Close();
        std::move(m_Handler)(ec);
    }

private:
    UringStream& m_Stream;
    Handler m_Handler;
};

template <class Handler>
void async_teardown(beast::role_type, UringStream& stream, Handler&& handler) {
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    using Op = UringTeardown<std::decay_t<Handler>>;
    stream.async_read_some(stream.DrainBuffer(),
                           Op(stream, std::decay_t<Handler>(std::forward<Handler>(handler))));
}

inline void teardown(beast::role_type, UringStream& stream, beast::error_code& ec) {
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream.Close();
}

// The WebSocket layer's own timeouts close the lowest layer through this.
inline void beast_close_socket(UringStream& stream) {
    stream.Close();
}

}  // namespace roomserver::session
