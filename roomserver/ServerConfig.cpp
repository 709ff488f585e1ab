/*
 * Turns the command line and config files into a ServerConfig. One table, built by Options, maps a
 * setting name to its help text and to a function that parses a value and stores it in the config.
 * Parse collects the flags, runs the named files through ApplyFile and then hands the other flags
 * to Apply, which is also where each file line ends up, so both sources obey the same names and
 * ranges. A failure returns with a text for the user, and settings stored before it stay in the
 * config, so a caller must look at the error before using the result.
 */
#include "ServerConfig.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

namespace roomserver {

namespace {

// One setting: what the help prints and how a value is stored. The name is not here, as it is the
// key in the Options map.
struct Option {
    std::string m_strHelp;
    // Returns false for a value it does not accept; Apply then words the error, since only it
    // knows the setting's name.
    std::function<bool(ServerConfig&, const std::string&)> m_Apply;
};

// Parses a whole number and writes out only on success, so a refused value leaves the earlier
// setting in place. Both bounds are inclusive.
template <typename T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The three checks catch different input: ec reports empty text, a non-number or a value too
    // big for T (70000 for a uint16_t), ptr short of end means trailing characters as in "12ms",
    // and the last two enforce the setting's own range. from_chars skips no blanks and takes no
    // plus sign.
    if (ec != std::errc() || ptr != end || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

bool ParseDouble(const std::string& text, double& out, double min, double max) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        // Written as a negated "inside the range" because stod accepts "nan", and comparisons with
        // NaN are false: value < min || value > max would let it through.
        if (used != text.size() || !(value >= min && value <= max)) {
            return false;
        }
        out = value;
        return true;
    } catch (...) {
        // stod throws on empty or non-numeric text and on a value out of double's range; here that
        // is just a bad value.
        return false;
    }
}

// T must agree between the field and both bounds, so callers name it, as in Number<uint16_t>:
// plain literals such as 0 and 65535 would otherwise deduce int.
template <typename T>
Option Number(const char* help, T ServerConfig::*field, T min, T max) {
    // Captures by value, because the function lives on in the static options table long after this
    // call's parameters are gone.
    return {help, [=](ServerConfig& c, const std::string& v) {
                return ParseNumber<T>(v, c.*field, min, max);
            }};
}

// Like Number, but for the wire limits: they sit in the nested m_Limits, which a pointer to a
// ServerConfig member cannot reach into.
Option Limit(const char* help, std::size_t platform::wire::Limits::*field, std::size_t min,
             std::size_t max) {
    return {help, [=](ServerConfig& c, const std::string& v) {
                return ParseNumber<std::size_t>(v, c.m_Limits.*field, min, max);
            }};
}

// Accepts any text, the empty one included; whether an address can be listened on does not show at
// this stage.
Option Text(const char* help, std::string ServerConfig::*field) {
    return {help, [=](ServerConfig& c, const std::string& v) {
                c.*field = v;
                return true;
            }};
}

Option Switch(const char* help, bool ServerConfig::*field) {
    return {help, [=](ServerConfig& c, const std::string& v) {
                // The words match exactly and in lower case, so "ON" is refused and the switch
                // keeps its value.
                if (v == "on" || v == "true" || v == "yes" || v == "1") {
                    c.*field = true;
                } else if (v == "off" || v == "false" || v == "no" || v == "0") {
                    c.*field = false;
                } else {
                    return false;
                }
                return true;
            }};
}

// A TLS file: a path, or "credential:NAME" for the file NAME that systemd's LoadCredential=
// put under $CREDENTIALS_DIRECTORY (a service whose dynamic user cannot read /etc/.../key.pem).
// NAME is one plain file name; anything that could climb out of the directory is refused.
bool ResolveTlsPath(const std::string& value, std::string& out) {
    static const std::string kPrefix = "credential:";
    // rfind from position 0 can match only at the start, which makes it a prefix test. Without the
    // prefix the value is kept as it stands, and the file is not opened here.
    if (value.rfind(kPrefix, 0) != 0) {
        out = value;
        return true;
    }
    const std::string name = value.substr(kPrefix.size());
    if (name.empty() || name.size() > 255 || name == "." || name == ".." ||
        name.find('/') != std::string::npos) {
        return false;
    }
    const char* dir = std::getenv("CREDENTIALS_DIRECTORY");
    // An unset variable or a relative directory is refused; a relative one would make the result
    // depend on the working directory. With /run/creds, "credential:key.pem" becomes
    // /run/creds/key.pem.
    if (dir == nullptr || dir[0] != '/') {
        return false;
    }
    out = std::string(dir) + "/" + name;
    return true;
}

Option TlsPath(const char* help, std::string ServerConfig::*field) {
    return {help,
            [=](ServerConfig& c, const std::string& v) { return ResolveTlsPath(v, c.*field); }};
}

// The lower bound is fixed at 1.0, so a rate or burst cannot be set to zero. The default maximum
// suits counts of frames; the byte settings pass a larger one.
Option Rate(const char* help, double ServerConfig::*field, double max = 1e6) {
    return {help, [=](ServerConfig& c, const std::string& v) {
                return ParseDouble(v, c.*field, 1.0, max);
            }};
}

// Keeps "off" and 0 apart: off empties the optional, while 0 is a real value that asks for a free
// port.
Option Port(const char* help, std::optional<uint16_t> ServerConfig::*field) {
    return {help, [=](ServerConfig& c, const std::string& v) {
                if (v == "off") {
                    c.*field = std::nullopt;
                    return true;
                }
                // Parsed into a plain local first, since ParseNumber needs a uint16_t to write to
                // and the field is an optional.
                uint16_t port = 0;
                if (!ParseNumber<uint16_t>(v, port, 0, 65535)) {
                    return false;
                }
                c.*field = port;
                return true;
            }};
}

// An entry here is all a setting needs to work in files, as a flag and in the help. The defaults
// named in the help are plain text: change them together with the ones in ServerConfig.
const std::map<std::string, Option>& Options() {
    using C = ServerConfig;
    using L = platform::wire::Limits;
    constexpr std::size_t kBig = 1'000'000;
    // Built once, on the first call, and shared afterwards. The map keeps the names sorted, which
    // gives the help its order.
    static const std::map<std::string, Option> options = {
        {"address", Text("listen address (default 127.0.0.1)", &C::m_strAddress)},
        {"port",
         Number<uint16_t>("listen port, 0 picks a free one (default 7350)", &C::m_nPort, 0, 65535)},
        {"app-id", Text("application id clients must present (default napoleon)", &C::m_strAppId)},
        {"app-version",
         Text("application version clients must present (default 1.0)", &C::m_strAppVersion)},
        {"io-uring",
         Switch("on: the network threads' sockets on io_uring instead of epoll; where the "
                "kernel refuses io_uring the server logs it and uses epoll (default off)",
                &C::m_bIoUring)},
        {"threads", Number<std::size_t>("network threads (default 4)", &C::m_nThreads, 1, 256)},
        {"client-timeout-ms", Number<uint32_t>("drop a client silent this long (default 10000)",
                                               &C::m_nClientTimeoutMs, 100, 3'600'000)},
        {"handshake-timeout-ms",
         Number<uint32_t>("TLS and WebSocket handshake limit (default 5000)",
                          &C::m_nHandshakeTimeoutMs, 100, 600'000)},
        {"max-frame-bytes",
         Limit("largest accepted frame (default 16384)", &L::m_nMaxFrameBytes, 64, 16 * kBig)},
        {"max-table-entries",
         Limit("entries per hashtable (default 64)", &L::m_nMaxTableEntries, 1, 65535)},
        {"max-depth", Limit("nesting of hashtables (default 4)", &L::m_nMaxDepth, 1, 64)},
        {"max-array-length",
         Limit("elements per array (default 1024)", &L::m_nMaxArrayLength, 1, 65535)},
        {"max-string-bytes",
         Limit("bytes per string (default 4096)", &L::m_nMaxStringBytes, 1, 65535)},
        {"max-nickname-bytes", Number<std::size_t>("nickname length in bytes (default 64)",
                                                   &C::m_nMaxNicknameBytes, 1, 4096)},
        {"max-room-name-bytes", Number<std::size_t>("room name length in bytes (default 64)",
                                                    &C::m_nMaxRoomNameBytes, 1, 4096)},
        {"max-rooms",
         Number<std::size_t>("rooms at once (default 5000)", &C::m_nMaxRooms, 1, 10 * kBig)},
        {"max-connections", Number<std::size_t>("connections at once (default 12000)",
                                                &C::m_nMaxConnections, 1, 10 * kBig)},
        {"max-players-per-room",
         Number<std::size_t>("largest max players (default 16)", &C::m_nMaxPlayersPerRoom, 1, 255)},
        {"max-objects-per-member", Number<std::size_t>("networked objects (default 16)",
                                                       &C::m_nMaxObjectsPerMember, 1, kBig)},
        {"max-room-property-bytes",
         Number<std::size_t>("encoded room properties (default 65536)", &C::m_nMaxRoomPropertyBytes,
                             16, 16 * kBig)},
        {"max-player-property-bytes",
         Number<std::size_t>("encoded properties per player (default 8192)",
                             &C::m_nMaxPlayerPropertyBytes, 16, 16 * kBig)},
        {"rate",
         Rate("frames per second per connection (default 100)", &C::m_fRateMessagesPerSecond)},
        {"rate-burst", Rate("frames allowed in a burst (default 200)", &C::m_fRateBurst)},
        {"max-queued-frames", Number<std::size_t>("outgoing backlog per connection (default 4096)",
                                                  &C::m_nMaxQueuedFrames, 16, 10 * kBig)},
        {"max-queued-bytes",
         Number<std::size_t>("outgoing backlog per connection in bytes (default 4194304)",
                             &C::m_nMaxQueuedBytes, 64 * 1024, 1024 * kBig)},
        {"write-timeout-ms",
         Number<uint32_t>("drop a connection whose oldest unsent frame waited this long "
                          "(default 10000)",
                          &C::m_nWriteTimeoutMs, 100, 3'600'000)},
        {"inbound-bytes-rate", Rate("bytes per second a connection may send (default 262144)",
                                    &C::m_fInboundBytesPerSecond, 1e12)},
        {"inbound-bytes-burst", Rate("bytes a connection may send in a burst (default 524288)",
                                     &C::m_fInboundBytesBurst, 1e12)},
        {"memory-budget-mb",
         Number<std::size_t>("estimated memory for backlogs, rooms and connections; new work is "
                             "refused at 80% (default 2048)",
                             &C::m_nMemoryBudgetMb, 16, 1024 * kBig)},
        {"max-connections-per-address",
         Number<std::size_t>("connections from one address, 0 for no cap (default 64)",
                             &C::m_nMaxConnectionsPerAddress, 0, 10 * kBig)},
        {"max-handshakes-per-address",
         Number<std::size_t>("unfinished handshakes from one address, 0 for no cap (default 16)",
                             &C::m_nMaxHandshakesPerAddress, 0, 10 * kBig)},
        {"metrics-port",
         Port("health and metrics over HTTP on 127.0.0.1: a port, 0 for a free one, or off "
              "(default off)",
              &C::m_MetricsPort)},
        {"tls-certificate", TlsPath("PEM certificate chain, a path or credential:NAME (a file of "
                                    "$CREDENTIALS_DIRECTORY); with tls-key turns TLS on",
                                    &C::m_strTlsCertificate)},
        {"tls-key", TlsPath("PEM private key, a path or credential:NAME", &C::m_strTlsKey)},
    };
    return options;
}

// Strips blanks at both ends and keeps those inside: for "  a b " begin is 2 and end is 4, so
// three characters, "a b", remain. Dropping \r lets files with Windows line ends work.
std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    // Nothing but blanks: substr would throw with begin at npos, so this must return first.
    if (begin == std::string::npos) {
        return "";
    }
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

}  // namespace

// The one way a setting gets into the config, for file lines and flags alike. On false, error
// holds the reason and the named field is unchanged.
bool ServerConfigParser::Apply(ServerConfig& config, const std::string& key,
                               const std::string& value, std::string& error) {
    const auto& options = Options();
    const auto it = options.find(key);
    if (it == options.end()) {
        error = "unknown setting '" + key + "'";
        return false;
    }
    if (!it->second.m_Apply(config, value)) {
        error = "bad value '" + value + "' for '" + key + "'";
        // A credential value can fail because of the service's environment rather than its
        // spelling, so the message names both conditions.
        if (value.rfind("credential:", 0) == 0) {
            error +=
                " (credential:NAME takes a plain file name and needs CREDENTIALS_DIRECTORY, "
                "which systemd's LoadCredential= sets)";
        }
        return false;
    }
    return true;
}

// Applies the lines in order, so a repeated setting takes its last value, and stops at the first
// bad line. "config" is not in the table, so a file cannot pull in another one.
bool ServerConfigParser::ApplyFile(ServerConfig& config, const std::string& path,
                                   std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read config file '" + path + "'";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one an editor shows.
        ++number;
        // A # starts a comment anywhere in the line, so a value in a file cannot contain one; a
        // flag can carry it.
        const auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        // Splits at the first equals sign, so "app-id = a=b" sets app-id to "a=b".
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected key = value";
            return false;
        }
        if (!Apply(config, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), error)) {
            // Puts the place in front of Apply's text, giving for example "server.conf:12: bad
            // value '70000' for 'port'".
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

// Works in three passes: collect the flags, read the config files, apply the remaining flags. A
// flag therefore beats a file even when it stands before --config on the command line.
ConfigParse ServerConfigParser::Parse(const std::vector<std::string>& args) {
    ConfigParse result;
    std::vector<std::pair<std::string, std::string>> flags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Returns at once, before any file is read or setting applied, so help works beside a
            // broken config.
            result.m_bHelp = true;
            return result;
        }
        if (arg.rfind("--", 0) != 0) {
            result.m_strError = "unexpected argument '" + arg + "'";
            return result;
        }
        std::string key = arg.substr(2);
        std::string value;
        // Both --port=7000 and --port 7000 are accepted. The second form takes the next argument
        // whatever it looks like, and the extra ++i keeps the loop from reading it again as a
        // flag.
        const auto eq = key.find('=');
        if (eq != std::string::npos) {
            value = key.substr(eq + 1);
            key.resize(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            result.m_strError = "missing value for '" + arg + "'";
            return result;
        }
        flags.emplace_back(key, value);
    }
    // Several --config flags are read in the order given, so a later file overrides an earlier
    // one.
    for (const auto& [key, value] : flags) {
        if (key == "config" && !ApplyFile(result.m_Config, value, result.m_strError)) {
            return result;
        }
    }
    for (const auto& [key, value] : flags) {
        if (key != "config" && !Apply(result.m_Config, key, value, result.m_strError)) {
            return result;
        }
    }
    return result;
}

// --config is written out by hand because it is not in the table; the rest comes from Options, so
// a new entry shows up by itself.
std::string ServerConfigParser::HelpText() {
    std::string text =
        "Usage: napoleon-roomserver [--config FILE] [--setting VALUE]...\n"
        "The room server of Napoleon's online play. Settings come from the config file\n"
        "(lines 'setting = value') and from flags, flags last. SIGTERM stops it cleanly.\n\n"
        "  --config FILE\n      read settings from FILE\n";
    for (const auto& [key, option] : Options()) {
        text += "  --" + key + " VALUE\n      " + option.m_strHelp + "\n";
    }
    return text;
}

}  // namespace roomserver
