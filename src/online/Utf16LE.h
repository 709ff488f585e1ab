#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 text as UTF-16 code units, each little-endian, with no byte-order mark and no
// terminator: the form in which a chat line travels.
class Utf16LE {
public:
    // A malformed UTF-8 byte goes as U+FFFD.
    static void Append(std::vector<uint8_t>& out, std::string_view utf8);
    // None for an odd byte count or a surrogate without its partner.
    static std::optional<std::string> Decode(std::span<const uint8_t> bytes);
};
