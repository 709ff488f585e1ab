/*
 * Builds the connection settings from a text file laid over the built-in defaults. Load cuts each
 * line down to a key and a value, and Apply converts the value and stores it in the matching
 * field. A false result from Apply only gets the line logged, so reading goes on; when a key is
 * repeated, the later valid line wins.
 */
#include "platform/room/RoomSettings.h"

#include <charconv>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform::room {

namespace {

// Stripping the carriage return lets files with Windows line endings parse, since getline removes
// only the newline.
std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return "";
    }
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

template <typename T>
bool Number(const std::string& text, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number in T's range: "5000ms" stops at the m and "70000"
    // overflows the 16-bit port, so both fail and out keeps its default.
    if (ec != std::errc() || ptr != end) {
        return false;
    }
    out = value;
    return true;
}

// Matching is case-sensitive: "True" is refused and out stays unchanged.
bool Flag(const std::string& text, bool& out) {
    if (text == "true" || text == "1" || text == "yes") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0" || text == "no") {
        out = false;
        return true;
    }
    return false;
}

bool Apply(RoomSettings& s, const std::string& key, const std::string& value) {
    if (key == "host") {
        s.m_strHost = value;
        return !value.empty();
    }
    if (key == "port")
        return Number(value, s.m_nPort);
    if (key == "app-id") {
        s.m_strAppId = value;
        return true;
    }
    if (key == "app-version") {
        s.m_strAppVersion = value;
        return true;
    }
    if (key == "tls")
        return Flag(value, s.m_bUseTls);
    if (key == "tls-verify")
        return Flag(value, s.m_bVerifyPeer);
    if (key == "tls-ca-file") {
        s.m_strCaFile = value;
        return true;
    }
    if (key == "connect-timeout-ms")
        return Number(value, s.m_nConnectTimeoutMs);
    if (key == "heartbeat-interval-ms")
        return Number(value, s.m_nHeartbeatIntervalMs);
    if (key == "timeout-ms")
        return Number(value, s.m_nTimeoutMs);
    return false;
}

}  // namespace

RoomSettings RoomSettings::Load(const std::filesystem::path& path) {
    RoomSettings settings;
    std::ifstream in(path);
    if (!in) {
        return settings;
    }
    std::string line;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        // A comment may follow a setting, so no value can contain a hash sign.
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        line = Trim(line);
        const auto eq = line.find('=');
        if (line.empty()) {
            continue;
        }
        // Splitting at the first equals sign leaves later ones in the value: "app-id = a=b" gives
        // "a=b".
        if (eq == std::string::npos ||
            !Apply(settings, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)))) {
            Log::Info("room settings: line skipped: " + line);
        }
    }
    return settings;
}

std::filesystem::path RoomSettings::DefaultFilePath() {
    return Paths::ConfigDir() / "room.conf";
}

}  // namespace platform::room
