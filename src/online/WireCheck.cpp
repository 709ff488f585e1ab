/*
 * Tests lengths, ranges and card lists against the limits of the game and writes an error line on
 * failure, so callers need only return. Seat and CardID are ranges built on InRange, and
 * DistinctCards builds on CardID.
 */
#include "online/WireCheck.h"

#include <array>

#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"
#include "rules/Trump.h"

bool WireCheck::Length(const std::string& what, std::size_t actual, std::size_t expected) {
    if (actual == expected) {
        return true;
    }
    platform::Log::Error(what + "の長さ" + std::to_string(actual) + "は不正");
    return false;
}

bool WireCheck::InRange(const std::string& field, int64_t value, int64_t min, int64_t max) {
    if (value >= min && value <= max) {
        return true;
    }
    platform::Log::Error(field + ":" + std::to_string(value) + "は範囲外");
    return false;
}

bool WireCheck::Seat(const std::string& field, int64_t value) {
    return InRange(field, value, 0, NapoleonRule::PLAYER_NUM - 1);
}

bool WireCheck::CardID(const std::string& field, int64_t value) {
    return InRange(field, value, 0, Trump::JOKER_ID);
}

// Stops at the first bad card, so a list logs at most one line; an empty list passes.
bool WireCheck::DistinctCards(const std::string& what, std::span<const int32_t> cards) {
    std::array<bool, Trump::TRUMP_NUM> seen{};
    for (int32_t card : cards) {
        // The range test must precede the lookup, because card indexes seen and a negative ID
        // would convert to a huge index.
        if (!CardID(what, card)) {
            return false;
        }
        if (seen[static_cast<std::size_t>(card)]) {
            platform::Log::Error(what + ":" + std::to_string(card) + "は不正");
            return false;
        }
        seen[static_cast<std::size_t>(card)] = true;
    }
    return true;
}
