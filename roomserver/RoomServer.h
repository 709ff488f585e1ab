#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "RoomServerCore.h"
#include "ServerConfig.h"

namespace roomserver {

// The room server: the core behind a WebSocket listener (TLS when configured), run by its own
// network threads. Start binds and returns at once; Stop tells every client the server shuts
// down, waits briefly for the goodbyes to leave, and joins the threads.
class RoomServer {
public:
    explicit RoomServer(ServerConfig config);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    bool Start(std::string& error);
    // The bound port (useful with port 0).
    uint16_t Port() const;
    void Stop();
    ServerStats Stats() const;
    // The metrics endpoint's bound port, 0 when it is off.
    uint16_t MetricsPort() const;
    // A line for the server's log, which never blocks.
    void LogInfo(std::string_view line);
    // Whether the network threads run on io_uring (the setting on and the kernel willing).
    bool UsesIoUring() const;
    // Whether this kernel lets the server set up its rings; why not when it does not.
    static bool IoUringAvailable(std::string& why);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace roomserver
