#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SD_User;

// One "--rule NAME=VALUE": a house rule of the user record replaced for the run.
struct RuleOverride {
    std::string m_strName;
    std::string m_strValue;
};

// The command line of an unattended run:
//   --headless --autoplay --matches N [--seed S] [--record FILE] [--rule NAME=VALUE]...
//   [--screenshots DIR]
struct AutoplayOptions {
    int m_nMatches = 1;
    std::optional<uint64_t> m_nSeed;
    std::string m_strRecordPath;
    // Where the pictures of the table's phases go ("": none).
    std::string m_strScreenshotDir;
    std::vector<RuleOverride> m_Rules;

    // True when the arguments ask for an autoplay run.
    static bool IsRequested(const std::vector<std::string>& args);
    // The options, or none with the reason in strError (an unknown argument, a missing or bad
    // value, a rule that does not exist or a value it cannot take).
    static std::optional<AutoplayOptions> Parse(const std::vector<std::string>& args,
                                                std::string& strError);
    static const char* Usage();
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
