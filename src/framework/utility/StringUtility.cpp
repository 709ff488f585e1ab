/*
 * Expands percent codes in templates and writes colour and size tags around text. Convert walks
 * its input once, copying ordinary bytes and replacing each code by an option, a tag or a percent
 * sign. Its colour letters end in ColorTagHead, which ModifyColor uses too, so both write the same
 * form of tag. Errors are logged and never thrown here.
 */
#include "framework/utility/StringUtility.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "platform/core/Log.h"

namespace {

// Bytes of the UTF-8 sequence that starts at pos, so a code drops a whole character and never
// leaves half of one behind. Malformed lead bytes count as one.
std::size_t CharLength(const std::string& text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
    }
    // Limited to the bytes that are left, so a character cut off at the end of the text cannot
    // carry the caller's position past it.
    return std::min(length, text.size() - pos);
}

// A character of several bytes fails the size test and so counts as an unknown letter.
std::optional<platform::Color> ColorOfCode(const std::string& letter) {
    if (letter.size() != 1) {
        return std::nullopt;
    }
    switch (letter[0]) {
        case 'a':
            return platform::Color{0.5f, 0.5f, 0.5f, 1.0f};
        case 'b':
            return platform::Color{0.0f, 0.0f, 1.0f, 1.0f};
        case 'g':
            return platform::Color{0.0f, 1.0f, 0.0f, 1.0f};
        case 'k':
            return platform::Color{0.0f, 0.0f, 0.0f, 1.0f};
        case 'r':
            return platform::Color{1.0f, 0.0f, 0.0f, 1.0f};
        case 'w':
            return platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
        case 'y':
            return platform::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
        default:
            return std::nullopt;
    }
}

// The tag for the letter of a "%c" code, or none (after writing the error line).
std::optional<std::string> ColorCodeTag(const std::string& letter) {
    if (letter == "-") {
        return StringUtility::COLOR_TAG_END;
    }
    if (auto color = ColorOfCode(letter)) {
        return StringUtility::ColorTagHead(*color);
    }
    platform::Log::Error(letter + "は不正");
    return std::nullopt;
}

int ComponentToByte(float value) {
    const float scaled = value * 255.0f;
    // The comparison is negated because every comparison with NaN is false, and converting NaN to
    // int would be undefined.
    if (!(scaled >= 0.0f)) {  // also NaN
        return 0;
    }
    if (scaled >= 255.0f) {
        return 255;
    }
    // The cast drops the fraction: 0.5 scales to 127.5 and gives 127, so the grey of "%ca" is
    // written 7F7F7FFF.
    return static_cast<int>(scaled);
}

void AppendHexByte(std::string& out, int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high four bits come first: 127 splits into 7 and 15, written "7F".
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

}  // namespace

std::string StringUtility::Convert(const std::string& strInput,
                                   const std::vector<std::string>& strOption) {
    std::string out;
    out.reserve(strInput.size());
    std::size_t nextOption = 0;
    std::size_t i = 0;
    while (i < strInput.size()) {
        if (strInput[i] != '%') {
            out += strInput[i];
            ++i;
            continue;
        }
        // A lone '%' at the end has no code to read, so the loop stops and the text converted
        // before it is returned.
        if (i + 1 >= strInput.size()) {
            platform::Log::Error(strInput + "は無効な形式");
            break;
        }
        const char code = strInput[i + 1];
        if (code == 's') {
            if (nextOption < strOption.size()) {
                // The option is copied without being scanned, so a "%s" inside it stays as it is
                // and uses up no further option.
                out += strOption[nextOption];
            } else {
                platform::Log::Error("strOption[" + std::to_string(nextOption) + "]は範囲外");
            }
            // Advances even when the option is missing, so each later "%s" reports its own index:
            // "%s-%s" with {"a"} gives "a-" and logs index 1.
            ++nextOption;
            i += 2;
        } else if (code == 'c') {
            if (i + 2 >= strInput.size()) {
                platform::Log::Error(strInput + "は無効な形式");
                break;
            }
            const std::size_t length = CharLength(strInput, i + 2);
            if (auto tag = ColorCodeTag(strInput.substr(i + 2, length))) {
                out += *tag;
            }
            // The letter is skipped whether or not it gave a tag: "%cxA" logs the x and leaves
            // "A".
            i += 2 + length;
        } else if (code == '%') {
            out += '%';
            i += 2;
        } else {
            platform::Log::Error(strInput + "は無効な形式");
            // Steps over the '%' and the whole character after it, so "%d5" leaves "5".
            i += 1 + CharLength(strInput, i + 1);
        }
    }
    return out;
}

std::string StringUtility::ColorToText(const platform::Color& color) {
    std::string text;
    text.reserve(8);
    AppendHexByte(text, ComponentToByte(color.r));
    AppendHexByte(text, ComponentToByte(color.g));
    AppendHexByte(text, ComponentToByte(color.b));
    AppendHexByte(text, ComponentToByte(color.a));
    return text;
}

std::string StringUtility::ColorTagHead(const platform::Color& color) {
    return "<color=#" + ColorToText(color) + ">";
}

std::string StringUtility::ModifyColor(const std::string& input, const platform::Color& color) {
    return ColorTagHead(color) + input + COLOR_TAG_END;
}

std::string StringUtility::SizeTagHead(int32_t nSize) {
    return "<size=" + std::to_string(nSize) + ">";
}

std::string StringUtility::ModifySize(const std::string& input, int32_t nSize) {
    return SizeTagHead(nSize) + input + SIZE_TAG_END;
}

std::string StringUtility::EscapeTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Comparing single bytes is enough, since in UTF-8 the byte of '<' does not occur inside a
    // longer character. Each replacement adds two bytes, so the result may outgrow the reserved
    // size, which is only a starting capacity.
    for (const char c : text) {
        if (c == '<') {
            out += "\xEF\xBC\x9C";  // U+FF1C FULLWIDTH LESS-THAN SIGN
        } else {
            out += c;
        }
    }
    return out;
}
