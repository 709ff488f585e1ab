#include "TextRules.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace roomserver {

namespace {

// The format characters (general category Cf) and the line and paragraph separators.
constexpr std::array<std::pair<char32_t, char32_t>, 23> kForbiddenRanges = {{
    {0x00AD, 0x00AD},    // soft hyphen
    {0x0600, 0x0605},    // Arabic number signs
    {0x061C, 0x061C},    // Arabic letter mark
    {0x06DD, 0x06DD},    //
    {0x070F, 0x070F},    //
    {0x0890, 0x0891},    //
    {0x08E2, 0x08E2},    //
    {0x180E, 0x180E},    // Mongolian vowel separator
    {0x200B, 0x200F},    // zero-width characters, left-to-right and right-to-left marks
    {0x2028, 0x202E},    // line and paragraph separators, bidirectional embeddings and overrides
    {0x2060, 0x2064},    // word joiner, invisible operators
    {0x2066, 0x206F},    // bidirectional isolates, deprecated format characters
    {0xFEFF, 0xFEFF},    // zero-width no-break space
    {0xFFF9, 0xFFFB},    // interlinear annotation
    {0x110BD, 0x110BD},  //
    {0x110CD, 0x110CD},  //
    {0x13430, 0x1343F},  // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3},  // shorthand format controls
    {0x1D173, 0x1D17A},  // musical symbol format controls
    {0xE0001, 0xE0001},  // language tag
    {0xE0020, 0xE007F},  // tag characters
    {0x0000, 0x001F},    // C0 controls
    {0x007F, 0x009F},    // DEL and C1 controls
}};

// The code point starting at pos, advancing pos; none (pos unchanged) for invalid UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(pos);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (pos + length > s.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return cp;
}

void AppendHex(std::string& out, const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

}  // namespace

bool TextRules::IsForbiddenInName(char32_t cp) {
    for (const auto& [first, last] : kForbiddenRanges) {
        if (cp >= first && cp <= last) {
            return true;
        }
    }
    return false;
}

bool TextRules::ValidName(std::string_view name, std::size_t maxBytes, bool allowEmpty) {
    if (name.size() > maxBytes || (name.empty() && !allowEmpty)) {
        return false;
    }
    std::size_t pos = 0;
    while (pos < name.size()) {
        const auto cp = NextCodePoint(name, pos);
        if (!cp || IsForbiddenInName(*cp)) {
            return false;
        }
    }
    return true;
}

std::string TextRules::EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto cp = NextCodePoint(text, pos);
        if (!cp) {
            AppendHex(out, "\\x%02X", static_cast<uint8_t>(text[pos++]));
        } else if (*cp == '\\') {
            out += "\\\\";
        } else if (*cp < 0x20 || *cp == 0x7F) {
            AppendHex(out, "\\x%02X", static_cast<unsigned>(*cp));
        } else if (IsForbiddenInName(*cp)) {
            AppendHex(out, "\\u{%X}", static_cast<unsigned>(*cp));
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

}  // namespace roomserver
