#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/wire/Codec.h"

namespace roomserver {

// Everything the server can be told; each limit has a safe default. Read from a config file
// ("key = value" lines, '#' starts a comment) and from "--key value" / "--key=value" flags,
// flags winning.
struct ServerConfig {
    std::string m_strAddress = "127.0.0.1";
    uint16_t m_nPort = 7350;
    std::string m_strAppId = "napoleon";
    std::string m_strAppVersion = "1.0";
    std::size_t m_nThreads = 4;

    // A client that sends nothing for this long is dropped; the client's heartbeat is shorter.
    uint32_t m_nClientTimeoutMs = 10000;
    uint32_t m_nHandshakeTimeoutMs = 5000;

    platform::wire::Limits m_Limits;
    std::size_t m_nMaxNicknameBytes = 64;
    std::size_t m_nMaxRoomNameBytes = 64;
    std::size_t m_nMaxRooms = 5000;
    std::size_t m_nMaxConnections = 12000;
    std::size_t m_nMaxPlayersPerRoom = 16;
    std::size_t m_nMaxObjectsPerMember = 16;
    std::size_t m_nMaxRoomPropertyBytes = 64 * 1024;
    std::size_t m_nMaxPlayerPropertyBytes = 8 * 1024;
    std::size_t m_nMaxNameBytes = 64;  // object templates and remote-call method names
    double m_fRateMessagesPerSecond = 100.0;
    double m_fRateBurst = 200.0;
    std::size_t m_nMaxQueuedFrames =
        4096;  // per connection, outgoing; beyond it the peer is dropped
    std::size_t m_nMaxQueuedBytes = 4 * 1024 * 1024;  // the same in bytes
    // A connection whose oldest unsent frame waited this long cannot keep up and is dropped.
    uint32_t m_nWriteTimeoutMs = 10000;
    double m_fInboundBytesPerSecond = 256 * 1024;
    double m_fInboundBytesBurst = 512 * 1024;
    // What queued frames, room state and connections may take, estimated; beyond 80% nothing
    // new is taken on (SERVER_BUSY), at 100% the largest backlogs are dropped.
    std::size_t m_nMemoryBudgetMb = 2048;
    // Per remote address; 0 is no cap (for a server behind a proxy, whose address is the proxy's).
    std::size_t m_nMaxConnectionsPerAddress = 64;
    std::size_t m_nMaxHandshakesPerAddress = 16;
    // Health and metrics over HTTP on 127.0.0.1; none is off (the default), 0 picks a free port.
    std::optional<uint16_t> m_MetricsPort;

    // The last actor number and object id a room hands out; lowered by tests to reach the end.
    int32_t m_nLastId = 0x7fffffff;

    // The network threads' sockets on io_uring instead of epoll; where the kernel refuses
    // io_uring the server says so once and uses epoll.
    bool m_bIoUring = false;

    // TLS is on when both paths are given.
    std::string m_strTlsCertificate;
    std::string m_strTlsKey;

    bool UsesTls() const { return !m_strTlsCertificate.empty() && !m_strTlsKey.empty(); }
};

struct ConfigParse {
    ServerConfig m_Config;
    bool m_bHelp = false;
    std::string m_strError;  // empty when parsing succeeded
};

class ServerConfigParser {
public:
    // argv without the program name. "--config FILE" is read first, then the other flags.
    static ConfigParse Parse(const std::vector<std::string>& args);
    // Applies one "key = value" setting; false with an error text when key or value is bad.
    static bool Apply(ServerConfig& config, const std::string& key, const std::string& value,
                      std::string& error);
    static bool ApplyFile(ServerConfig& config, const std::string& path, std::string& error);
    static std::string HelpText();
};

}  // namespace roomserver
