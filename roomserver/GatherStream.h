#pragma once

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <cstdint>
#include <span>
#include <vector>

// A stream layer under the WebSocket (or TLS) layer that can hold writes back: while held, a
// write is only noted and completes at once; the next write that is not held sends everything
// noted and itself in one gather write. So a backlog of frames costs one system call, not one
// each. Bytes inside the stable span (the frame being written, which its owner keeps alive
// until the unheld write completes) are sent from where they are; anything else (frame
// headers, TLS records) is copied, since its buffer is reused by the layer above.
//
// The layers above never have two writes under way at once (the WebSocket layer serializes
// its writes, the TLS layer its writes to the next layer), and this layer relies on it.
namespace roomserver::session {

template <class NextLayer>
class GatherStream {
public:
    using next_layer_type = NextLayer;
    // The TLS layer reaches the socket through these (the TCP stream keeps its own private).
    using lowest_layer_type = typename NextLayer::socket_type;
    using executor_type = typename NextLayer::executor_type;

    template <class... Args>
    explicit GatherStream(Args&&... args) : m_Next(std::forward<Args>(args)...) {}

    executor_type get_executor() noexcept { return m_Next.get_executor(); }
    NextLayer& next_layer() noexcept { return m_Next; }
    const NextLayer& next_layer() const noexcept { return m_Next; }
    lowest_layer_type& lowest_layer() noexcept { return m_Next.socket(); }
    const lowest_layer_type& lowest_layer() const noexcept { return m_Next.socket(); }

    // Held writes are noted until the next unheld one.
    void Hold(bool hold) { m_bHold = hold; }
    void SetStable(std::span<const uint8_t> bytes) { m_Stable = bytes; }
    // Forgets what was noted: the connection is being torn down.
    void Discard() {
        Clear();
        m_bHold = false;
    }

    template <class Buffers, class Token>
    auto async_read_some(const Buffers& buffers, Token&& token) {
        return m_Next.async_read_some(buffers, std::forward<Token>(token));
    }
    template <class Buffers>
    std::size_t read_some(const Buffers& buffers) {
        return m_Next.read_some(buffers);
    }
    template <class Buffers>
    std::size_t read_some(const Buffers& buffers, boost::system::error_code& ec) {
        return m_Next.read_some(buffers, ec);
    }
    // Synchronous writes are not used by the server; they go straight through after the
    // noted ones.
    template <class Buffers>
    std::size_t write_some(const Buffers& buffers, boost::system::error_code& ec) {
        const std::size_t size = boost::asio::buffer_size(buffers);
        Note(buffers);
        boost::asio::write(m_Next, Gathered(), ec);
        Clear();
        return ec ? 0 : size;
    }
    template <class Buffers>
    std::size_t write_some(const Buffers& buffers) {
        boost::system::error_code ec;
        const std::size_t n = write_some(buffers, ec);
        if (ec) {
            throw boost::system::system_error(ec);
        }
        return n;
    }

    template <class Buffers, class Token>
    auto async_write_some(const Buffers& buffers, Token&& token) {
        return boost::asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
            [this](auto handler, const Buffers& b) { StartWrite(b, std::move(handler)); }, token,
            buffers);
    }

private:
    // A stretch of bytes to send: a stable one in place, or one of the copies.
    struct Piece {
        const uint8_t* m_pData = nullptr;  // null: m_nOffset into m_Copies
        std::size_t m_nOffset = 0;
        std::size_t m_nSize = 0;
    };

    template <class Buffers, class Handler>
    void StartWrite(const Buffers& buffers, Handler handler) {
        const std::size_t size = boost::asio::buffer_size(buffers);
        if (m_bHold) {
            Note(buffers);
            boost::asio::post(m_Next.get_executor(),
                              boost::beast::bind_front_handler(std::move(handler),
                                                               boost::system::error_code(), size));
            return;
        }
        if (m_Pieces.empty()) {
            m_Next.async_write_some(buffers, std::move(handler));
            return;
        }
        Note(buffers);
        // The whole gather, not some of it: the layer above asked for this write only, and
        // what was noted before must not be reported to it as its own bytes.
        boost::asio::async_write(m_Next, Gathered(),
                                 [this, size, handler = std::move(handler)](
                                     boost::system::error_code ec, std::size_t) mutable {
                                     Clear();
                                     handler(ec, ec ? 0 : size);
                                 });
    }

    void Clear() {
        m_Pieces.clear();
        m_Copies.clear();
        // A burst of TLS records must not keep its copies' memory for the connection's life.
        if (m_Copies.capacity() > kKeptCopyBytes) {
            m_Copies.shrink_to_fit();
        }
    }

    template <class Buffers>
    void Note(const Buffers& buffers) {
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             it != boost::asio::buffer_sequence_end(buffers); ++it) {
            const boost::asio::const_buffer b(*it);
            if (b.size() == 0) {
                continue;
            }
            const auto* data = static_cast<const uint8_t*>(b.data());
            if (IsStable(data, b.size())) {
                m_Pieces.push_back(Piece{data, 0, b.size()});
            } else if (!m_Pieces.empty() && m_Pieces.back().m_pData == nullptr) {
                // Copies in a row are one stretch: fewer buffers for the gather write.
                m_Pieces.back().m_nSize += b.size();
                m_Copies.insert(m_Copies.end(), data, data + b.size());
            } else {
                m_Pieces.push_back(Piece{nullptr, m_Copies.size(), b.size()});
                m_Copies.insert(m_Copies.end(), data, data + b.size());
            }
        }
    }

    bool IsStable(const uint8_t* data, std::size_t size) const {
        const auto* begin = m_Stable.data();
        const auto* end = begin + m_Stable.size();
        return begin != nullptr && std::less_equal<>()(begin, data) &&
               std::less_equal<>()(data + size, end);
    }

    std::vector<boost::asio::const_buffer> Gathered() const {
        std::vector<boost::asio::const_buffer> out;
        out.reserve(m_Pieces.size());
        for (const Piece& p : m_Pieces) {
            out.emplace_back(p.m_pData ? p.m_pData : m_Copies.data() + p.m_nOffset, p.m_nSize);
        }
        return out;
    }

    static constexpr std::size_t kKeptCopyBytes = 16 * 1024;

    NextLayer m_Next;
    std::vector<Piece> m_Pieces;
    std::vector<uint8_t> m_Copies;
    std::span<const uint8_t> m_Stable;
    bool m_bHold = false;
};

// The WebSocket layer closes its stream through these.
template <class NextLayer>
void teardown(boost::beast::role_type role, GatherStream<NextLayer>& stream,
              boost::system::error_code& ec) {
    using boost::beast::websocket::teardown;
    stream.Discard();
    teardown(role, stream.next_layer(), ec);
}

template <class NextLayer, class Handler>
void async_teardown(boost::beast::role_type role, GatherStream<NextLayer>& stream,
                    Handler&& handler) {
    using boost::beast::websocket::async_teardown;
    stream.Discard();
    async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

}  // namespace roomserver::session
