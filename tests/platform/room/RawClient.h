#pragma once

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <sys/socket.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/wire/Codec.h"

namespace roomtest {

// A blocking WebSocket client that reads only when the test says so: a member that reads
// slowly or not at all, or that sends what a well-behaved client never would.
class RawClient {
public:
    struct End {
        std::optional<platform::wire::E_DISCONNECT_CAUSE> m_Notice;
        int m_nCloseCode = 0;    // 0 when the connection ended without a close frame
        std::string m_strError;  // how the last read ended
    };

    // A small receive buffer makes the kernel hold little for a client that does not read.
    // The connection is shut after `deadline`, however the test went.
    explicit RawClient(uint16_t port, int receiveBuffer = 0,
                       std::chrono::seconds deadline = kDeadline)
        : m_Ws(m_Io) {
        auto& socket = m_Ws.next_layer();
        socket.open(boost::asio::ip::tcp::v4());
        if (receiveBuffer > 0) {
            socket.set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer));
        }
        boost::beast::error_code ec;
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
        if (!ec) {
            m_Ws.handshake("127.0.0.1", "/", ec);
        }
        m_bOpen = !ec;
        m_Ws.binary(true);
        m_Ws.read_message_max(1024 * 1024);
        // Blocking reads must not hang a test whose server never answers.
        m_Watchdog = std::jthread([fd = socket.native_handle(), deadline](std::stop_token stop) {
            std::mutex mutex;
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            if (!wake.wait_for(lock, stop, deadline, [] { return false; })) {
                if (!stop.stop_requested()) {
                    ::shutdown(fd, SHUT_RDWR);
                }
            }
        });
    }
    ~RawClient() {
        m_Watchdog.request_stop();
        m_Watchdog.join();
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Open() const { return m_bOpen; }

    bool Send(const platform::wire::Frame& frame) {
        boost::beast::error_code ec;
        m_Ws.write(boost::asio::buffer(*platform::wire::Codec::EncodeFrame(frame)), ec);
        return !ec;
    }

    bool Ping() {
        boost::beast::error_code ec;
        m_Ws.ping({}, ec);
        return !ec;
    }

    // Greets the server and waits for WELCOME.
    bool Hello(const std::string& nickname) {
        using platform::wire::Value;
        Send({platform::wire::E_OP::HELLO,
              {Value(platform::wire::Protocol::VERSION), Value("napoleon"), Value("1.0"),
               Value(nickname)}});
        return ReadUntil(platform::wire::E_OP::WELCOME).has_value();
    }

    // The next frame, or none when the connection ended (then End() tells how).
    std::optional<platform::wire::Frame> Read() {
        boost::beast::flat_buffer buffer;
        boost::beast::error_code ec;
        m_Ws.read(buffer, ec);
        if (ec) {
            m_End.m_strError = ec.message();
            if (ec == boost::beast::websocket::error::closed) {
                m_End.m_nCloseCode = m_Ws.reason().code;
            }
            m_bOpen = false;
            return std::nullopt;
        }
        const auto data = buffer.cdata();
        auto decoded = platform::wire::Codec::DecodeFrame(
            std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()),
            platform::wire::E_DIRECTION::TO_CLIENT, Limits());
        m_nBytesRead += data.size();
        if (decoded.m_Frame && decoded.m_Frame->m_eOp == platform::wire::E_OP::DISCONNECT_NOTICE) {
            m_End.m_Notice = static_cast<platform::wire::E_DISCONNECT_CAUSE>(
                *decoded.m_Frame->m_Args[0].Get<uint8_t>());
        }
        return decoded.m_Frame;
    }

    std::optional<platform::wire::Frame> ReadUntil(platform::wire::E_OP op) {
        while (auto frame = Read()) {
            if (frame->m_eOp == op) {
                return frame;
            }
        }
        return std::nullopt;
    }

    // Reads everything to the end of the connection, pausing after each frame.
    const End& ReadToEnd(std::chrono::microseconds pause = {}) {
        while (Read()) {
            if (pause.count() > 0) {
                std::this_thread::sleep_for(pause);
            }
        }
        return m_End;
    }

    const End& Ended() const { return m_End; }
    std::size_t BytesRead() const { return m_nBytesRead; }

private:
    static platform::wire::Limits Limits() {
        platform::wire::Limits limits;
        limits.m_nMaxFrameBytes = 1024 * 1024;
        limits.m_nMaxTableEntries = 4096;
        return limits;
    }

    static constexpr auto kDeadline = std::chrono::seconds(30);

    boost::asio::io_context m_Io;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> m_Ws;
    bool m_bOpen = false;
    End m_End;
    std::size_t m_nBytesRead = 0;
    std::jthread m_Watchdog;  // last: it stops before the stream goes
};

}  // namespace roomtest
