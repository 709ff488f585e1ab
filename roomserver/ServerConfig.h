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
