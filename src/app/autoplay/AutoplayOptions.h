#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/StrategyLevel.h"
#include "rules/NapoleonRule.h"

class SD_User;

// One "--rule NAME=VALUE": a house rule of the user record replaced for the run.
struct RuleOverride {
    std::string m_strName;
    std::string m_strValue;
};

// Where an online run plays: the room server, the room and how many people the match waits for.
struct OnlineAutoplayOptions {
    static constexpr int MIN_PLAYERS = 2;
    static constexpr int MAX_PLAYERS = 5;
    // The lobby's name field holds 16 characters, and the room service takes 64 bytes; a name
    // refused here is refused before connecting.
    static constexpr std::size_t MAX_ROOM_NAME_CHARACTERS = 16;
    static constexpr std::size_t MAX_ROOM_NAME_BYTES = 64;

    std::string m_strHost;
    uint16_t m_nPort = 0;
    std::string m_strRoom;
    bool m_bCreate = false;  // this device creates the room (and starts the match) or joins it
    int m_nPlayers = MIN_PLAYERS;
    // Debugging the endings: this device's network goes off once this many tricks (0..9) of
    // its first table are done, as a phone that loses its network would; none: it stays on.
    std::optional<int> m_nNetworkOffAfterTricks;

    std::string Server() const;
};

// The command line of an unattended run:
//   --headless --autoplay --matches N [--seed S] [--record FILE] [--rule NAME=VALUE]...
//   [--screenshots DIR] [--level basic|strong] [--seat-level SEAT=LEVEL]...
//   [--online --server HOST:PORT (--create NAME | --join NAME) [--players K]
//    [--network-off-after-tricks T]]
struct AutoplayOptions {
    int m_nMatches = 1;
    std::optional<uint64_t> m_nSeed;
    std::string m_strRecordPath;
    // Where the pictures of the table's phases go ("": none).
    std::string m_strScreenshotDir;
    std::vector<RuleOverride> m_Rules;
    std::optional<OnlineAutoplayOptions> m_Online;
    // The computer level of each seat (DEALER .. PLAYER4; the user's seat, played by its own
    // strategies, included): none leaves the table's own strategies in place.
    std::array<std::optional<E_AI_LEVEL>, NapoleonRule::PLAYER_NUM> m_SeatLevels;

    // True when the arguments ask for an autoplay run.
    static bool IsRequested(const std::vector<std::string>& args);
    // The options, or none with the reason in strError (an unknown argument, a missing or bad
    // value, a rule that does not exist or a value it cannot take).
    static std::optional<AutoplayOptions> Parse(const std::vector<std::string>& args,
                                                std::string& strError);
    static const char* Usage();
    // "host:port" or "[v6 address]:port" with a port of 1..65535; the reason of a refusal goes
    // to strError.
    // "SEAT=LEVEL" with SEAT a seat name (DEALER, PLAYER1..PLAYER4) or number 0..4.
    static bool ParseSeatLevel(const std::string& text, int& nSeat, E_AI_LEVEL& eLevel,
                               std::string& strError);
    static bool ParseServer(const std::string& text, std::string& strHost, uint16_t& nPort,
                            std::string& strError);
};

// The rules an override may name: least (11..13), yoromeki, useJoker, requireJoker (true or
// false), same2 (NONE, FROM_TRICK_1, FROM_TRICK_2 or 0..2), allPass (Reset, FirstMust or 0..1)
// and strength=A,J,F,B,S (the ranks 1..5 of the Almighty, the Joker, the front jack, the back
// jack and Same-2, each rank once).
class RuleOverrides {
public:
    // Checks one override without applying it; the reason of a refusal goes to strError.
    static bool Validate(const RuleOverride& rule, std::string& strError);
    // Writes the overrides into the user record in memory only: the record is not marked
    // changed, so nothing of them reaches the store through it.
    static bool Apply(const std::vector<RuleOverride>& rules, SD_User& user, std::string& strError);
};
