/*
 * Translates text between UTF-8 and little-endian UTF-16, one code point at a time. The directions
 * treat bad input differently: Append replaces what it cannot read and goes on, while Decode gives
 * up on the whole text. Append moves on by the length NextCodePoint returns, which is at least 1,
 * so its loop ends.
 */
#include "online/Utf16LE.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The code point starting at text[pos] and its length in bytes; a malformed sequence is one
// byte of U+FFFD.
std::pair<char32_t, std::size_t> NextCodePoint(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<uint8_t>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Length 0 means a stray continuation byte (0x80 to 0xBF). Leads above 0xF4 could only encode
    // values past U+10FFFF, and the last test stops reads beyond the end of the text.
    if (length == 0 || lead > 0xF4 || pos + length > text.size()) {
        return {REPLACEMENT, 1};
    }
    // Keeps the payload bits of the lead byte: length 3 gives the mask 0x0F, so 0xE3 contributes
    // 3.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return {REPLACEMENT, 1};
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. 0xC0 0x80 decodes to
    // 0, below 0x80, and is refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {REPLACEMENT, 1};
    }
    return {cp, length};
}

void AppendUnit(std::vector<uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
}

// Expects no surrogate halves; Decode joins or refuses them before calling.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

void Utf16LE::Append(std::vector<uint8_t>& out, std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto [cp, length] = NextCodePoint(utf8, pos);
        pos += length;
        if (cp < 0x10000) {
            AppendUnit(out, cp);
        } else {
            // U+1F600 leaves 0xF600 after the subtraction: the upper bits 0x3D give 0xD83D, the
            // lower ten bits 0x200 give 0xDE00.
            AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
}

std::optional<std::string> Utf16LE::Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) { return char32_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        // Low halves that follow a high one are consumed below, so one met here has no partner.
        if (IsLowSurrogate(unit)) {
            return std::nullopt;
        }
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(out, unit);
            continue;
        }
        if (i + 1 >= units || !IsLowSurrogate(unitAt(i + 1))) {
            return std::nullopt;
        }
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
        // Skips the low half just used; the loop's own increment skips the high one.
        ++i;
    }
    return out;
}
