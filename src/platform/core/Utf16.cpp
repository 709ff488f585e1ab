/*
 * Measures and cuts UTF-8 text by its cost in UTF-16 units. Split makes the single decoding pass,
 * giving each character's byte offset, byte length and unit cost; the public methods add up these
 * costs from the front or the back and cut only at the recorded boundaries.
 */
#include "platform/core/Utf16.h"

#include <vector>

namespace platform {

namespace {

struct Char {
    std::size_t offset;
    std::size_t bytes;
    std::size_t units;
};

std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte or invalid lead counts as one byte, so Split moves forward on any
    // input.
    return 1;
}

std::vector<Char> Split(std::string_view s) {
    std::vector<Char> out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
        bool ok = i + n <= s.size();
        for (std::size_t k = 1; ok && k < n; ++k) {
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        }
        // A broken sequence gives up only its first byte: a final 0xE3 0x81 becomes two records of
        // one unit each.
        if (!ok) n = 1;
        out.push_back({i, n, (ok && n == 4) ? 2u : 1u});
        i += n;
    }
    return out;
}

}  // namespace

std::size_t Utf16::Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const Char& c : Split(utf8)) units += c.units;
    return units;
}

std::string Utf16::Left(std::string_view utf8, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t end = 0;
    for (const Char& c : Split(utf8)) {
        // Stops at the first character that does not fit, even if a later one would: two units of
        // "a", an emoji and "b" give "a".
        if (units + c.units > maxUnits) break;
        units += c.units;
        end = c.offset + c.bytes;
    }
    return std::string(utf8.substr(0, end));
}

std::string Utf16::Right(std::string_view utf8, std::size_t maxUnits) {
    std::vector<Char> chars = Split(utf8);
    std::size_t units = 0;
    std::size_t begin = utf8.size();
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        if (units + it->units > maxUnits) break;
        units += it->units;
        begin = it->offset;
    }
    return std::string(utf8.substr(begin));
}

}  // namespace platform
