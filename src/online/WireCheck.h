#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Checks of values that arrived from another device. Each failed check writes its error line
// (what was wrong, followed by "は不正" or "は範囲外") and returns false.
class WireCheck {
public:
    static bool Length(const std::string& what, std::size_t actual, std::size_t expected);
    static bool InRange(const std::string& field, int64_t value, int64_t min, int64_t max);
    // A seat that played or spoke: DEALER..PLAYER4.
    static bool Seat(const std::string& field, int64_t value);
    // A card in play: 0..52.
    static bool CardID(const std::string& field, int64_t value);
    // No card appears twice.
    static bool DistinctCards(const std::string& what, std::span<const int32_t> cards);
};
