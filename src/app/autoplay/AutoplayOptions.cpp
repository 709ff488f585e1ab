/*
 * Turns the arguments of an autoplay run into an AutoplayOptions value, or stops at the first bad
 * one and gives the reason in strError. Parse walks the list once and gathers values and flags in
 * locals; what depends on several options together, such as the level of each seat or the
 * completeness of the --online group, is settled after the loop, so options may come in any order.
 * Rule overrides are only checked there. RuleOverrides::Apply writes them to a user record through
 * the same ApplyOne that did the checking, so both accept the same values.
 */
#include "app/autoplay/AutoplayOptions.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "rules/NapoleonRule.h"
#include "rules/Seat.h"
#include "save/SD_User.h"

namespace {

constexpr std::size_t MAX_HOST_BYTES = 253;

// The number must fill the whole text: "12x" stops before the end and gives none, as do an empty
// text, a leading space or '+', and a value outside int64_t. A leading '-' is accepted, so each
// caller checks its own lower bound.
std::optional<int64_t> ParseInt(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseBool(const std::string& text) {
    if (text == "true" || text == "1" || text == "on") {
        return true;
    }
    if (text == "false" || text == "0" || text == "off") {
        return false;
    }
    return std::nullopt;
}

// An enumeration value by its name or its number.
template <class E>
std::optional<E> ParseEnum(const std::string& text, int count) {
    // Names are compared first, with exact case, and only then is the text read as a number. Both
    // ways rely on the values running from 0 to count - 1 without gaps; count itself, the NUM
    // entry of the rule enumerations, is refused.
    for (int i = 0; i < count; ++i) {
        if (NameOf(static_cast<E>(i)) == text) {
            return static_cast<E>(i);
        }
    }
    const std::optional<int64_t> number = ParseInt(text);
    if (number && *number >= 0 && *number < count) {
        return static_cast<E>(*number);
    }
    return std::nullopt;
}

// "A,J,F,B,S": each of the ranks 1..5 exactly once.
std::optional<std::array<int32_t, 5>> ParseStrength(const std::string& text) {
    std::array<int32_t, 5> ranks{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i + 1 == ranks.size();
        // A comma must be missing at the fifth rank and only there. "1,2,3,4" has none at the
        // fourth and is refused; "1,2,3,4,5,6" still has one at the fifth and is refused too.
        if (last != (comma == std::string::npos)) {
            return std::nullopt;
        }
        const std::optional<int64_t> rank =
            ParseInt(text.substr(start, last ? std::string::npos : comma - start));
        if (!rank || *rank < 1 || *rank > 5) {
            return std::nullopt;
        }
        ranks[i] = static_cast<int32_t>(*rank);
        // After the last rank comma is npos and this wraps to 0, which is harmless because the
        // loop ends there.
        start = comma + 1;
    }
    // A sorted copy must read 1, 2, 3, 4, 5, which rules out duplicates: "1,1,3,4,5" fails at
    // index 1, where 1 stands instead of 2. The ranks are returned in the order given, since their
    // position says which card they belong to.
    std::array<int32_t, 5> sorted = ranks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != static_cast<int32_t>(i) + 1) {
            return std::nullopt;
        }
    }
    return ranks;
}

// Applies one override to the record when `user` is given; false when it is not acceptable.
bool ApplyOne(const RuleOverride& rule, SD_User* user) {
    // Each branch checks the value completely before it looks at `user`, so a call with null is a
    // dry run that gives the same answer as the real one. A new branch has to keep that order.
    const std::string& value = rule.m_strValue;
    const std::string& name = rule.m_strName;
    if (name == "least") {
        const std::optional<int64_t> number = ParseInt(value);
        if (!number || *number < 11 || *number > 13) {
            return false;
        }
        if (user != nullptr) {
            user->m_nUseLeastDeclareCardNumber = static_cast<int32_t>(*number);
        }
        return true;
    }
    if (name == "yoromeki" || name == "useJoker" || name == "requireJoker") {
        const std::optional<bool> flag = ParseBool(value);
        if (!flag) {
            return false;
        }
        if (user != nullptr) {
            // The three flags share one parse; the reference picks the field, and the last
            // alternative stands for requireJoker, so a fourth flag name needs its own case here.
            bool& field = name == "yoromeki"   ? user->m_bUseYoromeki
                          : name == "useJoker" ? user->m_bUseJoker
                                               : user->m_bUseRequireJoker;
            field = *flag;
        }
        return true;
    }
    if (name == "same2") {
        const auto same2 =
            ParseEnum<NapoleonRule::E_SAME_2>(value, static_cast<int>(NapoleonRule::E_SAME_2::NUM));
        if (!same2) {
            return false;
        }
        if (user != nullptr) {
            user->m_nUseSame2 = static_cast<int32_t>(*same2);
        }
        return true;
    }
    if (name == "allPass") {
        const auto allPass = ParseEnum<NapoleonRule::E_DECLARE_ALL_PASS>(
            value, static_cast<int>(NapoleonRule::E_DECLARE_ALL_PASS::NUM));
        if (!allPass) {
            return false;
        }
        if (user != nullptr) {
            user->m_nUseDeclareAllPass = static_cast<int32_t>(*allPass);
        }
        return true;
    }
    if (name == "strength") {
        const auto ranks = ParseStrength(value);
        if (!ranks) {
            return false;
        }
        if (user != nullptr) {
            // The indexes follow the "A,J,F,B,S" order of the text. With "2,1,3,4,5" the Almighty
            // gets rank 2 and the Joker rank 1.
            user->m_nStrengthOfAlmighty = (*ranks)[0];
            user->m_nStrengthOfJoker = (*ranks)[1];
            user->m_nStrengthOfFrontJack = (*ranks)[2];
            user->m_nStrengthOfBackJack = (*ranks)[3];
            user->m_nStrengthOfSame2 = (*ranks)[4];
        }
        return true;
    }
    return false;
}

bool IsKnownRule(const std::string& name) {
    // These names must match the branches of ApplyOne. A rule missing here is refused as unknown
    // even if ApplyOne handles it, and one listed here without a branch is reported as a bad
    // value.
    static constexpr std::array<const char*, 7> kNames = {
        "least", "yoromeki", "useJoker", "requireJoker", "same2", "allPass", "strength"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// Moves i onto the value, so the caller's own ++i then goes on to the next option. The value is
// taken as it stands, even when it begins with "--"; i stays put when the list has ended.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& value) {
    if (i + 1 >= args.size()) {
        return false;
    }
    value = args[++i];
    return true;
}

}  // namespace

bool RuleOverrides::Validate(const RuleOverride& rule, std::string& strError) {
    if (!IsKnownRule(rule.m_strName)) {
        strError = "unknown rule: " + rule.m_strName;
        return false;
    }
    // A null record asks for the check alone; nothing is written.
    if (!ApplyOne(rule, nullptr)) {
        strError = "bad value for " + rule.m_strName + ": " + rule.m_strValue;
        return false;
    }
    return true;
}

bool RuleOverrides::Apply(const std::vector<RuleOverride>& rules, SD_User& user,
                          std::string& strError) {
    // The whole list is checked before the first write, so a bad rule at the end leaves the user's
    // record as it was. The second pass can then ignore ApplyOne's result. When a rule is
    // repeated, the later value wins.
    for (const RuleOverride& rule : rules) {
        if (!Validate(rule, strError)) {
            return false;
        }
    }
    for (const RuleOverride& rule : rules) {
        ApplyOne(rule, &user);
    }
    // Without the Joker there is nothing to request.
    if (!user.m_bUseJoker) {
        // This waits until every override is in, so requireJoker=true is cleared whether it came
        // before or after useJoker=false, and also when the record already had the Joker turned
        // off.
        user.m_bUseRequireJoker = false;
    }
    return true;
}

bool AutoplayOptions::IsRequested(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--autoplay") != args.end();
}

std::string OnlineAutoplayOptions::Server() const {
    // The host is kept without brackets, and a colon in it marks an IPv6 address, which needs them
    // to keep the port apart: "::1" with port 4000 becomes "[::1]:4000".
    const bool v6 = m_strHost.find(':') != std::string::npos;
    return (v6 ? "[" + m_strHost + "]" : m_strHost) + ":" + std::to_string(m_nPort);
}

bool AutoplayOptions::ParseSeatLevel(const std::string& text, int& nSeat, E_AI_LEVEL& eLevel,
                                     std::string& strError) {
    // The text is split at the first '='. nSeat and eLevel are written only once both halves are
    // valid, so a failure leaves the caller's values alone. The seat goes through ParseEnum, so a
    // name or a number such as "3" will do.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        strError = "--seat-level is SEAT=LEVEL: " + text;
        return false;
    }
    const std::string seat = text.substr(0, equals);
    const std::optional<E_AI_LEVEL> level = ParseLevel(text.substr(equals + 1));
    const std::optional<Seat> parsed = ParseEnum<Seat>(seat, NapoleonRule::PLAYER_NUM);
    if (!parsed) {
        strError = "--seat-level: a seat is DEALER, PLAYER1..PLAYER4 or 0..4: " + seat;
        return false;
    }
    if (!level) {
        strError = "--seat-level: a level is basic or strong: " + text.substr(equals + 1);
        return false;
    }
    nSeat = static_cast<int>(*parsed);
    eLevel = *level;
    return true;
}

bool AutoplayOptions::ParseServer(const std::string& text, std::string& strHost, uint16_t& nPort,
                                  std::string& strError) {
    std::string host;
    std::string port;
    if (!text.empty() && text.front() == '[') {
        // In "[::1]:4000" the bracket closes at index 4, so the host is the 3 characters from
        // index 1 and the port starts at index 6. The size test comes before text[close + 1] is
        // read, so a text that ends at the bracket is refused without reading past it.
        const std::size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            strError = "bad server (HOST:PORT or [IPv6]:PORT): " + text;
            return false;
        }
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
        // Only the characters are checked here, not the form of the address. The dot is allowed
        // for an IPv4 part at the end.
        if (host.empty() ||
            host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) {
            strError = "bad IPv6 address in server: " + text;
            return false;
        }
    } else {
        const std::size_t colon = text.rfind(':');
        // The first colon must also be the last. An IPv6 address without brackets, such as
        // "::1:4000", is therefore refused, because nothing shows where its port begins.
        if (colon == std::string::npos || text.find(':') != colon) {
            strError = "bad server (HOST:PORT or [IPv6]:PORT): " + text;
            return false;
        }
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        // A host name or an IPv4 address; nothing a resolver would take for something else.
        if (host.empty() || host.size() > MAX_HOST_BYTES || host.front() == '-' ||
            host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   "0123456789.-") != std::string::npos) {
            strError = "bad host in server: " + text;
            return false;
        }
    }
    // An empty port gives none from ParseInt and ends in the same message as one out of range. The
    // bounds also make the cast to uint16_t lossless. strHost and nPort are set only after this
    // last check.
    const std::optional<int64_t> number = ParseInt(port);
    if (!number || *number < 1 || *number > 65535) {
        strError = "server port out of range (1..65535): " + text;
        return false;
    }
    strHost = host;
    nPort = static_cast<uint16_t>(*number);
    return true;
}

namespace {

bool CheckRoomName(const std::string& name, std::string& strError) {
    std::size_t characters = 0;
    for (const char c : name) {
        // Where plain char is signed, the bytes of a UTF-8 sequence are negative and would pass
        // for control characters in the comparison below, so they are compared as unsigned.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            strError = "a room name has no control characters";
            return false;
        }
        // Continuation bytes have 10 as their top bits and are not counted. "あ" is the bytes E3 81
        // 82, so it adds one character but three bytes to the size checked below.
        if ((byte & 0xc0) != 0x80) {
            ++characters;  // a UTF-8 sequence starts here
        }
    }
    // Characters and bytes have separate limits, and the name must keep to both. The message
    // speaks of characters even when the byte limit is the one exceeded.
    if (name.empty() || characters > OnlineAutoplayOptions::MAX_ROOM_NAME_CHARACTERS ||
        name.size() > OnlineAutoplayOptions::MAX_ROOM_NAME_BYTES) {
        strError = "a room name has 1.." +
                   std::to_string(OnlineAutoplayOptions::MAX_ROOM_NAME_CHARACTERS) +
                   " characters (the lobby's name field)";
        return false;
    }
    return true;
}

// What --online needs and what only --online may have.
bool CheckOnline(bool bOnline, bool bServer, int nRoomOptions, bool bOnlineOnly,
                 std::string& strError) {
    // Without --online, any option that belongs to it is an error rather than being ignored, so a
    // forgotten --online does not quietly start a local run.
    if (!bOnline) {
        if (bServer || nRoomOptions > 0 || bOnlineOnly) {
            strError =
                "--server, --create, --join, --players and --network-off-after-tricks need "
                "--online";
            return false;
        }
        return true;
    }
    if (!bServer) {
        strError = "--online needs --server HOST:PORT";
        return false;
    }
    // nRoomOptions counts --create and --join together, so giving one of them twice is refused
    // just like giving both.
    if (nRoomOptions != 1) {
        strError = nRoomOptions == 0 ? "--online needs --create NAME or --join NAME"
                                     : "--create and --join exclude each other (once each)";
        return false;
    }
    return true;
}

}  // namespace

std::optional<AutoplayOptions> AutoplayOptions::Parse(const std::vector<std::string>& args,
                                                      std::string& strError) {
    AutoplayOptions options;
    OnlineAutoplayOptions online;
    bool bOnline = false;
    bool bServer = false;
    bool bOnlineOnly = false;
    int nRoomOptions = 0;
    // Kept apart from seatLevels until the loop ends, so that a --level given after a --seat-level
    // does not overwrite it.
    std::optional<E_AI_LEVEL> allLevel;
    std::array<std::optional<E_AI_LEVEL>, NapoleonRule::PLAYER_NUM> seatLevels;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        // Accepted so that they do not end up as unknown arguments; they change nothing in the
        // options.
        if (arg == "--headless" || arg == "--autoplay") {
            continue;
        }
        if (arg == "--online") {
            bOnline = true;
            continue;
        }
        if (arg == "--server" || arg == "--create" || arg == "--join" || arg == "--players" ||
            arg == "--network-off-after-tricks") {
            if (!TakeValue(args, i, value)) {
                strError = arg + " needs a value";
                return std::nullopt;
            }
            if (arg == "--server") {
                if (!ParseServer(value, online.m_strHost, online.m_nPort, strError)) {
                    return std::nullopt;
                }
                bServer = true;
            } else if (arg == "--players") {
                const std::optional<int64_t> number = ParseInt(value);
                if (!number || *number < OnlineAutoplayOptions::MIN_PLAYERS ||
                    *number > OnlineAutoplayOptions::MAX_PLAYERS) {
                    // The range in this text is written by hand, while the check uses MIN_PLAYERS
                    // and MAX_PLAYERS; a change of those constants has to be made here and in
                    // Usage too.
                    strError = "--players takes 2..5: " + value;
                    return std::nullopt;
                }
                online.m_nPlayers = static_cast<int>(*number);
                // Remembers that the option was given at all, which the number alone cannot show;
                // CheckOnline uses it to refuse the option without --online.
                bOnlineOnly = true;
            } else if (arg == "--network-off-after-tricks") {
                const std::optional<int64_t> number = ParseInt(value);
                if (!number || *number < 0 || *number > 9) {
                    strError = "--network-off-after-tricks takes 0..9: " + value;
                    return std::nullopt;
                }
                online.m_nNetworkOffAfterTricks = static_cast<int>(*number);
                bOnlineOnly = true;
            } else {
                if (!CheckRoomName(value, strError)) {
                    strError = arg + ": " + strError;
                    return std::nullopt;
                }
                online.m_strRoom = value;
                online.m_bCreate = arg == "--create";
                ++nRoomOptions;
            }
            continue;
        }
        if (arg == "--level" || arg == "--seat-level") {
            if (!TakeValue(args, i, value)) {
                strError = arg + " needs a value";
                return std::nullopt;
            }
            if (arg == "--level") {
                const std::optional<E_AI_LEVEL> level = ParseLevel(value);
                if (!level) {
                    strError = "--level takes basic or strong: " + value;
                    return std::nullopt;
                }
                // Every seat without a --seat-level of its own; the order of options is free.
                allLevel = *level;
            } else {
                int nSeat = 0;
                E_AI_LEVEL eLevel = E_AI_LEVEL::BASIC;
                if (!ParseSeatLevel(value, nSeat, eLevel, strError)) {
                    return std::nullopt;
                }
                // ParseSeatLevel lets through only 0 to PLAYER_NUM - 1, so the index fits the
                // array. A second --seat-level for the same seat replaces the first.
                seatLevels[static_cast<std::size_t>(nSeat)] = eLevel;
            }
            continue;
        }
        if (arg == "--matches" || arg == "--seed" || arg == "--record" || arg == "--rule" ||
            arg == "--screenshots") {
            if (!TakeValue(args, i, value)) {
                strError = arg + " needs a value";
                return std::nullopt;
            }
        } else {
            strError = "unknown argument: " + arg;
            return std::nullopt;
        }
        if (arg == "--matches") {
            const std::optional<int64_t> number = ParseInt(value);
            // The upper bound is well inside a 32-bit int, so the cast below keeps the value.
            if (!number || *number < 1 || *number > 100'000'000) {
                strError = "bad match count: " + value;
                return std::nullopt;
            }
            options.m_nMatches = static_cast<int>(*number);
        } else if (arg == "--seed") {
            // The seed is read as a signed number, so the largest one accepted is that of int64_t,
            // although the field is unsigned.
            const std::optional<int64_t> number = ParseInt(value);
            if (!number || *number < 0) {
                strError = "bad seed: " + value;
                return std::nullopt;
            }
            options.m_nSeed = static_cast<uint64_t>(*number);
        } else if (arg == "--record") {
            options.m_strRecordPath = value;
        } else if (arg == "--screenshots") {
            options.m_strScreenshotDir = value;
        } else {
            // Options that reach this branch can only be --rule, since unknown ones have already
            // returned. The name ends at the first '=', and a later '=' would belong to the value.
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos) {
                strError = "a rule is NAME=VALUE: " + value;
                return std::nullopt;
            }
            RuleOverride rule{value.substr(0, equals), value.substr(equals + 1)};
            if (!RuleOverrides::Validate(rule, strError)) {
                return std::nullopt;
            }
            // The order of the command line is kept, which is what lets the last of several equal
            // rules win in Apply.
            options.m_Rules.push_back(std::move(rule));
        }
    }
    // With "--seat-level 2=strong --level basic" seat 2 keeps strong and the other seats get
    // basic. A seat with neither option is given an empty level, which keeps "not asked for" apart
    // from an explicit basic.
    for (std::size_t seat = 0; seat < seatLevels.size(); ++seat) {
        options.m_SeatLevels[seat] = seatLevels[seat] ? seatLevels[seat] : allLevel;
    }
    if (!CheckOnline(bOnline, bServer, nRoomOptions, bOnlineOnly, strError)) {
        return std::nullopt;
    }
    if (bOnline) {
        // The online values are gathered whether or not --online was seen, but handed over only
        // with it, after CheckOnline has made sure of a server and exactly one room.
        options.m_Online = online;
    }
    return options;
}

const char* AutoplayOptions::Usage() {
    // The ranges and names here are typed by hand and repeat the checks above (11..13 in ApplyOne,
    // 0..9 in Parse, the seat names in ParseSeatLevel's message), so a changed limit must be
    // changed here as well.
    return "usage: napoleon --headless --autoplay --matches N [--seed S] [--record FILE]\n"
           "                [--rule NAME=VALUE]... [--screenshots DIR]\n"
           "                [--level basic|strong] [--seat-level SEAT=LEVEL]...\n"
           "       napoleon --headless --autoplay --online --server HOST:PORT\n"
           "                (--create NAME | --join NAME) --matches N [--players K] [...]\n"
           "  rules: least=11..13, yoromeki=true|false, useJoker=true|false,\n"
           "         requireJoker=true|false, same2=NONE|FROM_TRICK_1|FROM_TRICK_2,\n"
           "         allPass=Reset|FirstMust, strength=A,J,F,B,S (ranks 1..5 of the Almighty,\n"
           "         the Joker, the front jack, the back jack and Same-2)\n"
           "  levels: --level sets every seat (the user's seat too), --seat-level one seat\n"
           "          (DEALER, PLAYER1..PLAYER4 or 0..4) and wins over --level; without\n"
           "          either every seat plays basic, as the game does\n"
           "       napoleon --headless --autoplay --online --server HOST:PORT\n"
           "                (--create NAME | --join NAME) [--players 2..5] --matches N\n"
           "                [--seed S] [--record FILE] [--rule NAME=VALUE]...\n"
           "                [--network-off-after-tricks 0..9]\n";
}
