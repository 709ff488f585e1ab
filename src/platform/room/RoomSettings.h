#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/wire/Codec.h"

namespace platform::room {

// How the game reaches the room server. Defaults match a server started with its defaults on
// this machine; a "room.conf" in the game's config folder ("key = value" lines) overrides them.
struct RoomSettings {
    std::string m_strHost = "127.0.0.1";
    uint16_t m_nPort = 7350;
    std::string m_strAppId = "napoleon";
    std::string m_strAppVersion = "1.0";

    bool m_bUseTls = false;
    bool m_bVerifyPeer = true;  // check the server's certificate and host name
    std::string m_strCaFile;    // empty: the system's trust store

    uint32_t m_nConnectTimeoutMs = 5000;
    uint32_t m_nHeartbeatIntervalMs = 1000;
    // No frame from the server for this long ends the connection (CLIENT_TIMEOUT).
    uint32_t m_nTimeoutMs = 10000;

    // What the client accepts from the server.
    wire::Limits m_Limits{1024 * 1024, 4096, 8, 65535, 65535};

    // Reads the file if it exists; unknown keys and bad values are logged and skipped.
    static RoomSettings Load(const std::filesystem::path& path);
    static std::filesystem::path DefaultFilePath();  // <config dir>/room.conf
};

}  // namespace platform::room
