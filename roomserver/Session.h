#pragma once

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
#include <string>

#include "AddressCaps.h"
#include "GatherStream.h"
#include "Outbox.h"
#include "RingQueue.h"
#include "RoomServerCore.h"
#include "UringStream.h"
#include "platform/wire/Codec.h"

// One client's WebSocket session: handshakes, reads into the core, and the outgoing backlog
// with its budgets. Included by RoomServer.cpp only, which is slow to compile for it.
namespace roomserver::session {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
namespace ssl = boost::asio::ssl;
using tcp = net::ip::tcp;
using platform::wire::E_DISCONNECT_CAUSE;

// The WebSocket close code that carries a disconnect cause, for a client that missed the notice.
constexpr uint16_t kCloseCodeBase = 4000;
constexpr auto kCloseGrace = std::chrono::seconds(2);
// Sessions beyond the connection cap that may still finish their handshake, only to be told
// SERVER_FULL; past them a new connection is closed at once.
constexpr std::size_t kFullNoticeSlack = 64;
// Under the memory budget a backlog larger than this is shed; smaller ones are a reader
// keeping up.
constexpr std::size_t kSheddableBacklog = 64 * 1024;
// Frames in one gather write: two buffers each (header and frame) stay within the 64 that
// one writev takes.
constexpr std::size_t kMaxGatherFrames = 32;
// Reads take a frame in pieces of this size (most relayed frames fit in one); a connection
// keeps a read buffer up to the second size between frames.
constexpr std::size_t kReadPieceBytes = 512;
constexpr std::size_t kKeptReadBufferBytes = 4096;

struct Shared {
    RoomServerCore& m_Core;
    const ServerConfig& m_Config;
    AddressCaps& m_Caps;
    std::atomic<int> m_nLiveSessions{0};
    std::atomic<std::size_t> m_nHandshakes{0};
    std::atomic<uint64_t> m_nRefusedAtAccept{0};
};

// The lowest layer: beast::tcp_stream on the io_context's reactor, or UringStream on the
// thread's io_uring.
template <bool kTls, class Lowest>
using StreamOf =
    std::conditional_t<kTls, beast::ssl_stream<GatherStream<Lowest>>, GatherStream<Lowest>>;

inline void CloseLowest(beast::tcp_stream& stream) {
    beast::error_code ignored;
    stream.socket().close(ignored);
}
inline void CloseLowest(UringStream& stream) {
    stream.Close();
}

template <bool kTls, class Lowest>
class Session : public IPeer,
                public Outbox::ITarget,
                public std::enable_shared_from_this<Session<kTls, Lowest>> {
public:
    // The address was admitted by the caps already; the socket runs on the outbox's thread,
    // whose ring the io_uring layer takes.
    Session(tcp::socket&& socket, Shared& shared, ssl::context* tls, std::string address,
            Outbox& outbox, Uring* ring)
        : m_Ws(MakeStream(std::move(socket), tls, ring)),
          m_Shared(shared),
          m_Outbox(outbox),
          m_CloseTimer(m_Ws.get_executor()),
          m_WriteTimer(m_Ws.get_executor()),
          m_strAddress(std::move(address)) {
        ++m_Shared.m_nLiveSessions;
        ++m_Shared.m_nHandshakes;
        beast::error_code ec;
        const auto endpoint = beast::get_lowest_layer(m_Ws).socket().remote_endpoint(ec);
        m_strRemote = ec ? "?" : m_strAddress + ":" + std::to_string(endpoint.port());
    }
    ~Session() override {
        EndHandshake();
        m_Shared.m_Caps.Release(m_strAddress, true);
        ClearQueue(false);
        --m_Shared.m_nLiveSessions;
    }

    void Run() {
        net::dispatch(m_Ws.get_executor(),
                      [self = this->shared_from_this()] { self->Handshake(); });
    }

    // Frames and closes keep their order through the outbox, which both go through.
    void Send(SharedBytes frame) override {
        m_Outbox.Post(this->shared_from_this(), std::move(frame));
    }

    // The lobby's pages: one hand-over for all of them, through the outbox like every other
    // frame so that nothing sent after them can overtake them.
    void SendAll(const SharedFrames& frames) override {
        m_Outbox.PostAll(this->shared_from_this(), *frames);
    }

    void Close(E_DISCONNECT_CAUSE cause) override {
        m_Outbox.PostClose(this->shared_from_this(), cause);
    }

    void Deliver(const SharedBytes& frame) override { Queue(frame); }
    void DeliverClose(E_DISCONNECT_CAUSE cause) override { BeginClose(cause); }
    void FlushDelivered() override {
        if (!m_bFlushPending) {
            return;
        }
        m_bFlushPending = false;
        if (!m_bWriting && !m_bFinished && !m_Queue.empty()) {
            WriteNext();
        }
    }

private:
    GatherStream<Lowest>& Gather() {
        if constexpr (kTls) {
            return m_Ws.next_layer().next_layer();
        } else {
            return m_Ws.next_layer();
        }
    }

    static StreamOf<kTls, Lowest> MakeStream(tcp::socket&& socket, ssl::context* tls, Uring* ring) {
        if constexpr (std::is_same_v<Lowest, UringStream>) {
            return MakeStream(UringSocket{std::move(socket), *ring}, tls);
        } else {
            (void)ring;
            return MakeStream(std::move(socket), tls);
        }
    }
    template <class Arg>
    static StreamOf<kTls, Lowest> MakeStream(Arg&& arg, ssl::context* tls) {
        if constexpr (kTls) {
            return StreamOf<kTls, Lowest>(std::forward<Arg>(arg), *tls);
        } else {
            (void)tls;
            return StreamOf<kTls, Lowest>(std::forward<Arg>(arg));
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
                        self->m_Shared.m_Core.Log().Info("TLS handshake failed from " +
                                                         self->m_strRemote + ": " + ec.message());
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
            self->EndHandshake();
            if (ec) {
                self->m_Shared.m_Core.Log().Info("WebSocket handshake failed from " +
                                                 self->m_strRemote + ": " + ec.message());
                return;
            }
            self->m_nId = self->m_Shared.m_Core.OnConnect(self, self->m_strRemote, Clock::now(),
                                                          self->m_Shared.m_nHandshakes.load());
            if (self->m_nId != 0) {
                self->WatchControlFrames();
                self->Read();
            }
        });
    }

    void EndHandshake() {
        if (!m_bHandshakeDone) {
            m_bHandshakeDone = true;
            --m_Shared.m_nHandshakes;
            m_Shared.m_Caps.HandshakeDone(m_strAddress);
        }
    }

    // The WebSocket layer answers pings itself; they cost the sender like any frame.
    void WatchControlFrames() {
        m_Ws.control_callback([this](ws::frame_type, beast::string_view payload) {
            // A control frame has a header of at least two bytes.
            m_Shared.m_Core.OnControlFrame(m_nId, payload.size() + 2, Clock::now());
        });
    }

    // A read waits with a buffer of its own ready, on every idle connection at once: read in
    // small pieces (the WebSocket layer's default would keep 1.5 KB ready per connection)
    // until the message is whole.
    void Read() {
        m_Ws.async_read_some(m_Buffer, kReadPieceBytes,
                             [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                 self->OnRead(ec);
                             });
    }

    void OnRead(beast::error_code ec) {
        if (!ec && !m_Ws.is_message_done()) {
            if (!m_bSocketClosed) {
                Read();
            }
            return;
        }
        if (ec) {
            m_Shared.m_Core.OnDisconnected(m_nId);
            Finish();
            // The peer closed its side, or the connection broke: nothing is left to drain.
            CloseSocket();
            return;
        }
        // While closing, what the client still sends is read and dropped: left unread it would
        // block a client that writes before it reads, and the close would end in a reset
        // instead of the notice and close frame.
        if (!m_bClosing) {
            const auto data = m_Buffer.cdata();
            m_Shared.m_Core.OnFrame(
                m_nId,
                std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()),
                Clock::now());
        }
        m_Buffer.consume(m_Buffer.size());
        if (m_Buffer.capacity() > kKeptReadBufferBytes) {
            m_Buffer.shrink_to_fit();  // one large frame does not pin its memory for good
        }
        if (!m_bSocketClosed) {
            Read();
        }
    }

    void Queue(const SharedBytes& frame) {
        if (m_bFinished || m_bClosing) {
            return;
        }
        // A peer that does not read its frames must not make the server hold them all.
        const ServerConfig& config = m_Shared.m_Config;
        const std::size_t cost = frame->size() + MemoryBudget::QUEUE_ENTRY_BYTES;
        if (m_Queue.size() >= config.m_nMaxQueuedFrames ||
            m_nQueuedBytes + cost > config.m_nMaxQueuedBytes) {
            Drop(E_DISCONNECT_CAUSE::SLOW_CONNECTION, "backlog full");
            return;
        }
        if (m_nQueuedBytes > kSheddableBacklog && m_Shared.m_Core.Budget().Exceeds(cost)) {
            Drop(E_DISCONNECT_CAUSE::SLOW_CONNECTION, "backlog shed at the memory budget");
            return;
        }
        if (!m_Queue.empty() && Clock::now() - m_Queue.front().m_At >= WriteTimeout()) {
            Drop(E_DISCONNECT_CAUSE::SLOW_CONNECTION, "could not keep up");
            return;
        }
        Push(frame);
        // Written once the outbox has handed over the whole burst.
        m_bFlushPending = true;
    }

    std::chrono::milliseconds WriteTimeout() const {
        return std::chrono::milliseconds(m_Shared.m_Config.m_nWriteTimeoutMs);
    }

    void Push(const SharedBytes& frame) {
        m_Queue.push_back(Queued{frame, Clock::now()});
        const std::size_t cost = frame->size() + MemoryBudget::QUEUE_ENTRY_BYTES;
        m_nQueuedBytes += cost;
        m_Shared.m_Core.Budget().AddQueued(static_cast<std::ptrdiff_t>(cost));
        ArmWriteTimer();
    }

    void PopFront() {
        const std::size_t cost = m_Queue.front().m_Bytes->size() + MemoryBudget::QUEUE_ENTRY_BYTES;
        m_Queue.pop_front();
        m_nQueuedBytes -= cost;
        m_Shared.m_Core.Budget().AddQueued(-static_cast<std::ptrdiff_t>(cost));
    }

    // Empties the backlog, except, when asked, the frames being written: a frame cut off midway
    // would garble what follows it.
    void ClearQueue(bool keepWriting) {
        while (m_Queue.size() > (keepWriting ? m_nGather : 0u)) {
            const std::size_t cost =
                m_Queue.back().m_Bytes->size() + MemoryBudget::QUEUE_ENTRY_BYTES;
            m_Queue.pop_back();
            m_nQueuedBytes -= cost;
            m_Shared.m_Core.Budget().AddQueued(-static_cast<std::ptrdiff_t>(cost));
        }
    }

    // Drops a connection the transport gave up on, telling it why: the notice goes after the
    // frame being written, then the close with its code.
    void Drop(E_DISCONNECT_CAUSE cause, const std::string& why) {
        if (m_bClosing || m_bFinished) {
            return;
        }
        ClearQueue(m_bWriting);
        const platform::wire::Frame notice{
            platform::wire::E_OP::DISCONNECT_NOTICE,
            {platform::wire::Value(static_cast<uint8_t>(cause)), platform::wire::Value(why)}};
        if (auto bytes = platform::wire::Codec::EncodeFrame(notice)) {
            Push(std::make_shared<const platform::wire::Bytes>(std::move(*bytes)));
        }
        if (!m_bWriting) {
            WriteNext();
        }
        BeginClose(cause);
        m_Shared.m_Core.OnDropped(m_nId, cause, why);
    }

    // One timer per backlog, not per frame: it looks at the oldest frame when that one is due.
    void ArmWriteTimer() {
        if (m_bWriteTimerArmed || m_Queue.empty() || m_bFinished) {
            return;
        }
        m_bWriteTimerArmed = true;
        m_WriteTimer.expires_at(m_Queue.front().m_At + WriteTimeout());
        m_WriteTimer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            self->m_bWriteTimerArmed = false;
            if (!ec && !self->m_bFinished) {
                self->CheckWriteDeadline();
            }
        });
    }

    void CheckWriteDeadline() {
        // Once closing, the close timer decides how long the rest may take.
        if (m_Queue.empty() || m_bClosing) {
            return;
        }
        if (Clock::now() - m_Queue.front().m_At >= WriteTimeout()) {
            Drop(E_DISCONNECT_CAUSE::SLOW_CONNECTION, "could not keep up");
            return;
        }
        ArmWriteTimer();
    }

    // The backlog goes out in one gather write: every frame but the last is held back by the
    // gather layer, and the last one's write sends them all. The frames stay in the queue (and
    // in the budgets) until that write completes.
    void WriteNext() {
        m_bWriting = true;
        m_nGather = std::min(m_Queue.size(), kMaxGatherFrames);
        m_nGathered = 0;
        WriteGathered();
    }

    void WriteGathered() {
        const platform::wire::Bytes& bytes = *m_Queue[m_nGathered].m_Bytes;
        Gather().Hold(m_nGathered + 1 < m_nGather);
        Gather().SetStable(bytes);
        m_Ws.async_write(net::buffer(bytes),
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->OnWrite(ec);
                         });
    }

    void OnWrite(beast::error_code ec) {
        // Finished: the backlog was dropped while this write was under way, so the queue no
        // longer holds the frames just written.
        if (ec || m_bFinished) {
            m_bWriting = false;
            m_nGather = 0;
            ClearQueue(false);
            Finish();
            return;
        }
        if (++m_nGathered < m_nGather) {
            WriteGathered();
            return;
        }
        m_bWriting = false;
        for (; m_nGather > 0; --m_nGather) {
            PopFront();
        }
        if (!m_Queue.empty()) {
            WriteNext();
        } else if (m_bClosing) {
            CloseHandshake();
        }
    }

    // A client being closed has as long to take its notice and close frame as it had for any
    // frame; a client that is slow or busy writing needs that long, not just a moment. Whoever
    // closes queued the notice last, and nothing is queued after it.
    void BeginClose(E_DISCONNECT_CAUSE cause) {
        if (m_bClosing || m_bFinished) {
            return;
        }
        m_bClosing = true;
        m_eCause = cause;
        ArmCloseTimer(std::max<std::chrono::milliseconds>(kCloseGrace, WriteTimeout()));
        if (!m_bWriting && m_Queue.empty()) {
            CloseHandshake();
        }
    }

    void ArmCloseTimer(std::chrono::milliseconds limit) {
        m_CloseTimer.expires_after(limit);
        m_CloseTimer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (!ec) {
                self->OnCloseDeadline();
            }
        });
    }

    // A backlog still ahead of the notice is dropped, as for a connection that cannot keep up:
    // the notice follows the frame being written, and the client has the grace once more to
    // take it and the close frame. Cutting the connection instead would leave it without either.
    void OnCloseDeadline() {
        if (m_bFinished) {
            return;
        }
        if (m_bCloseSent || m_bBacklogDropped || m_Queue.size() < 2) {
            Finish();
            return;
        }
        m_bBacklogDropped = true;
        if (m_bWriting && m_Queue.size() <= m_nGather) {
            // The notice is already in the gather write under way: nothing ahead of it to drop.
            ArmCloseTimer(kCloseGrace);
            return;
        }
        const SharedBytes notice = m_Queue.back().m_Bytes;
        ClearQueue(m_bWriting);
        Push(notice);
        if (!m_bWriting) {
            WriteNext();
        }
        ArmCloseTimer(kCloseGrace);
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
        m_WriteTimer.cancel();
        ClearQueue(m_bWriting);
        Gather().Discard();
        // Only the sending side: a socket closed with input still unread answers with a reset,
        // and a reset makes the peer discard what it has not read yet, the notice and the close
        // frame among it. The read still under way drains the input until the peer closes its
        // side too, or for the grace at most.
        beast::error_code ignored;
        beast::get_lowest_layer(m_Ws).socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_CloseTimer.expires_after(kCloseGrace);
        m_CloseTimer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (!ec) {
                self->CloseSocket();
            }
        });
    }

    void CloseSocket() {
        if (m_bSocketClosed) {
            return;
        }
        m_bSocketClosed = true;
        m_CloseTimer.cancel();
        CloseLowest(beast::get_lowest_layer(m_Ws));
    }

    struct Queued {
        SharedBytes m_Bytes;
        Clock::time_point m_At;
    };

    ws::stream<StreamOf<kTls, Lowest>> m_Ws;
    Shared& m_Shared;
    Outbox& m_Outbox;
    net::steady_timer m_CloseTimer;
    net::steady_timer m_WriteTimer;
    beast::flat_buffer m_Buffer;
    RingQueue<Queued> m_Queue;
    std::size_t m_nQueuedBytes = 0;
    std::string m_strAddress;
    std::string m_strRemote;
    bool m_bHandshakeDone = false;
    bool m_bWriteTimerArmed = false;
    uint64_t m_nId = 0;
    bool m_bWriting = false;
    bool m_bFlushPending = false;  // frames were queued since the last flush
    std::size_t m_nGather = 0;     // frames at the queue's front in the gather under way
    std::size_t m_nGathered = 0;   // of which the layers above have written this many
    bool m_bClosing = false;
    bool m_bCloseSent = false;
    bool m_bBacklogDropped = false;  // at the close deadline, to let the notice through
    bool m_bFinished = false;        // nothing more is written
    bool m_bSocketClosed = false;    // nor read
    E_DISCONNECT_CAUSE m_eCause = E_DISCONNECT_CAUSE::NONE;
};

}  // namespace roomserver::session
