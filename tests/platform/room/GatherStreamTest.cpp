// The server's gather layer under a real WebSocket stream: held writes complete at once and
// leave with the next unheld one, every message intact and in order, whether its bytes were
// sent from where they were (stable) or copied (the WebSocket layer's reused frame headers, or
// a buffer its owner changes as soon as the held write completes).
#include <gtest/gtest.h>
#include <sys/socket.h>

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <algorithm>
#include <boost/beast/websocket.hpp>
#include <functional>
#include <future>
#include <span>
#include <vector>

#include "GatherStream.h"

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = net::ip::tcp;
using Bytes = std::vector<uint8_t>;

struct Case {
    std::size_t m_nSize;
    bool m_bStable;  // otherwise changed by its owner once its write completed
};

std::vector<Bytes> ReadMessages(ws::stream<tcp::socket>& client, uint16_t port, std::size_t count) {
    std::vector<Bytes> got;
    beast::error_code ec;
    client.next_layer().connect({net::ip::make_address("127.0.0.1"), port}, ec);
    if (!ec) {
        client.handshake("127.0.0.1", "/", ec);
    }
    while (!ec && got.size() < count) {
        beast::flat_buffer buffer;
        client.read(buffer, ec);
        const auto* data = static_cast<const uint8_t*>(buffer.cdata().data());
        got.emplace_back(data, data + buffer.size());
    }
    return got;
}

TEST(GatherStreamTest, HeldMessagesLeaveWithTheNextUnheldOneIntactAndInOrder) {
    // Sizes across the WebSocket header forms (7-bit, 16-bit and 64-bit lengths) and one large
    // enough to be sent in fragments.
    const Case cases[] = {{3, true},      {300, false}, {125, true},   {70000, true},
                          {40000, false}, {1, false},   {65536, true}, {2, true}};
    std::vector<Bytes> frames;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Bytes frame(cases[i].m_nSize);
        for (std::size_t k = 0; k < frame.size(); ++k) {
            frame[k] = static_cast<uint8_t>(i * 31 + k * 7);
        }
        frames.push_back(std::move(frame));
    }
    const std::vector<Bytes> expected = frames;

    net::io_context io;
    tcp::acceptor acceptor(io, {net::ip::make_address("127.0.0.1"), 0});
    net::io_context clientIo;
    ws::stream<tcp::socket> client(clientIo);
    auto reading = std::async(std::launch::async, [&] {
        return ReadMessages(client, acceptor.local_endpoint().port(), frames.size());
    });
    ws::stream<roomserver::session::GatherStream<beast::tcp_stream>> server(acceptor.accept());
    beast::error_code ec;
    server.accept(ec);
    ASSERT_FALSE(ec) << ec.message();
    server.binary(true);

    auto& gather = server.next_layer();
    std::size_t next = 0;
    std::function<void()> writeNext = [&] {
        if (next == frames.size()) {
            return;
        }
        const std::size_t i = next++;
        // Every message is held but the last of each run of three, and the very last.
        gather.Hold(i % 3 != 2 && i + 1 < frames.size());
        gather.SetStable(cases[i].m_bStable ? std::span<const uint8_t>(frames[i])
                                            : std::span<const uint8_t>());
        server.async_write(net::buffer(frames[i]), [&, i](beast::error_code e, std::size_t n) {
            EXPECT_FALSE(e) << e.message();
            EXPECT_EQ(n, frames[i].size());
            if (!cases[i].m_bStable) {
                std::fill(frames[i].begin(), frames[i].end(), uint8_t{0xEE});
            }
            writeNext();
        });
    };
    writeNext();
    io.run_for(std::chrono::seconds(20));
    // A garbled stream must fail the test, not leave the reader waiting for bytes that never
    // come.
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader is still waiting";
        ::shutdown(client.next_layer().native_handle(), SHUT_RDWR);
    }
    const std::vector<Bytes> got = reading.get();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << "message " << i << " of " << cases[i].m_nSize << " bytes";
    }
}

}  // namespace
