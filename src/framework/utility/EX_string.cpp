/*
 * Forwards tags and templates to StringUtility and cuts to platform::Utf16, and does composite
 * formatting itself. Format scans its text once from left to right and shares its position with
 * ReadPlaceholder, which moves it past the closing brace. The parsed index then picks an argument,
 * which Aligned pads before it is appended. An error drops the output built so far and hands back
 * the format text.
 */
#include "framework/utility/EX_string.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "framework/utility/StringUtility.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"

namespace {

// A negative length becomes 0 here, because the bare cast would turn -1 into a huge count and keep
// the whole string.
std::size_t UnitsOf(int32_t nLength) {
    return nLength < 0 ? 0 : static_cast<std::size_t>(nLength);
}

// Reads an optionally signed decimal number at pos; none when there is no digit.
std::optional<int64_t> ReadNumber(const std::string& text, std::size_t& pos, bool allowSign) {
    bool negative = false;
    if (allowSign && pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    const std::size_t begin = pos;
    int64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Capping after every digit keeps value * 10 from overflowing however long the number is,
        // while the remaining digits are still consumed: "12345678" reads as 1000000.
        value = std::min<int64_t>(value * 10 + (text[pos] - '0'), 1'000'000);
        ++pos;
    }
    // Also catches a lone "-", since begin is taken after the sign.
    if (pos == begin) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

void SkipSpaces(const std::string& text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
}

struct Placeholder {
    std::size_t index = 0;
    int64_t alignment = 0;
};

// Parses "{index[,alignment][:format]}" with pos just after the '{'; leaves pos after '}'.
std::optional<Placeholder> ReadPlaceholder(const std::string& text, std::size_t& pos) {
    Placeholder item;
    auto index = ReadNumber(text, pos, false);
    if (!index) {
        return std::nullopt;
    }
    item.index = static_cast<std::size_t>(*index);
    SkipSpaces(text, pos);
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        SkipSpaces(text, pos);
        auto alignment = ReadNumber(text, pos, true);
        if (!alignment) {
            return std::nullopt;
        }
        item.alignment = *alignment;
        SkipSpaces(text, pos);
    }
    // The format part is skipped unread up to the closing brace; another '{' inside it makes the
    // placeholder malformed.
    if (pos < text.size() && text[pos] == ':') {
        while (pos < text.size() && text[pos] != '}') {
            if (text[pos] == '{') {
                return std::nullopt;
            }
            ++pos;
        }
    }
    // Covers both text that ends too early, as in "{0", and stray characters, as in "{0 x}".
    if (pos >= text.size() || text[pos] != '}') {
        return std::nullopt;
    }
    ++pos;
    return item;
}

// The sign only picks the side: "ab" gets three spaces in front for 5 and three behind for -5. A
// value already as wide as asked is returned uncut.
std::string Aligned(const std::string& value, int64_t alignment) {
    const auto width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = platform::Utf16::Length(value);
    if (length >= width) {
        return value;
    }
    const std::string padding(width - length, ' ');
    return alignment < 0 ? value + padding : padding + value;
}

// "{index}", built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "{" + text.
std::string PlaceholderText(std::size_t index) {
    std::string text(1, '{');
    text += std::to_string(index);
    text += '}';
    return text;
}

}  // namespace

std::string EX_string::Colored(const std::string& strOrigin, const platform::Color& color) {
    return StringUtility::ModifyColor(strOrigin, color);
}

std::string EX_string::Sized(const std::string& strOrigin, int32_t nSize) {
    return StringUtility::ModifySize(strOrigin, nSize);
}

std::string EX_string::Convert(const std::string& strOrigin,
                               const std::vector<std::string>& strOption) {
    return StringUtility::Convert(strOrigin, strOption);
}

std::string EX_string::Left(const std::string& strOrigin, int32_t nLength) {
    return platform::Utf16::Left(strOrigin, UnitsOf(nLength));
}

std::string EX_string::Right(const std::string& strOrigin, int32_t nLength) {
    return platform::Utf16::Right(strOrigin, UnitsOf(nLength));
}

std::string EX_string::Format(const std::string& strFormat, const std::vector<std::string>& args) {
    std::string out;
    std::size_t pos = 0;
    while (pos < strFormat.size()) {
        const char c = strFormat[pos];
        // Doubled braces are tested before placeholders, so "{{0}}" gives the literal "{0}" and
        // uses no argument.
        const bool doubled = pos + 1 < strFormat.size() && strFormat[pos + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            pos += 2;
        } else if (c == '{') {
            ++pos;
            auto item = ReadPlaceholder(strFormat, pos);
            if (!item) {
                platform::Log::Error(strFormat + "は無効な形式");
                return strFormat;
            }
            if (item->index >= args.size()) {
                platform::Log::Error(PlaceholderText(item->index) + "は範囲外");
                return strFormat;
            }
            // The argument is appended without being scanned, so braces inside it stay literal.
            out += Aligned(args[item->index], item->alignment);
        } else if (c == '}') {
            platform::Log::Error(strFormat + "は無効な形式");
            return strFormat;
        } else {
            out += c;
            ++pos;
        }
    }
    return out;
}
