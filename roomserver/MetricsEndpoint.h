#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace roomserver {

// Health and metrics over plain HTTP on 127.0.0.1 only, for the machine's own monitoring:
// GET /health answers "ok", GET /metrics the figures in the Prometheus text format. One short
// request per connection; anything else is refused.
class MetricsEndpoint {
public:
    MetricsEndpoint(boost::asio::io_context& io, std::function<std::string()> metrics);
    ~MetricsEndpoint();
    MetricsEndpoint(const MetricsEndpoint&) = delete;
    MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

    // Port 0 picks a free one.
    bool Start(uint16_t port, std::string& error);
    uint16_t Port() const;
    // Stops accepting; call from outside the io_context's thread before it stops.
    void Stop();

private:
    struct Impl;
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace roomserver
