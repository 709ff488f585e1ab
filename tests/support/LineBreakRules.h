#pragma once

// Checks of laid-out text against the strict Japanese line breaking rules, for tests of any
// layer that shows Japanese labels.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextLayout.h"

namespace linebreak {

// The text of one laid-out line.
inline std::string LineText(const platform::LayoutLine& line) {
    std::string s;
    for (const auto& piece : line.pieces) {
        s += piece.text;
    }
    return s;
}

inline std::vector<std::string> LineTexts(const platform::LayoutResult& layout) {
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) {
        lines.push_back(LineText(line));
    }
    return lines;
}

// The first and the last character (code point) of a line.
inline std::string FirstChar(std::string_view s) {
    if (s.empty()) {
        return {};
    }
    const auto c = static_cast<unsigned char>(s[0]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::string(s.substr(0, n));
}

inline std::string LastChar(std::string_view s) {
    std::size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) {
        --i;
    }
    return i > 0 ? std::string(s.substr(i - 1)) : std::string();
}

// Characters that must not start a line: closing brackets and punctuation, iteration marks,
// small kana and the prolonged sound mark (JIS X 4051 strict).
inline const std::vector<std::string>& NoLineStart() {
    static const std::vector<std::string> chars = {
        "。", "、", "，", "．", "・", "：", "；", "？", "！", "」", "』", "）", "】", "〕", "〉",
        "》", "］", "｝", "〟", "ー", "々", "ゝ", "ゞ", "ヽ", "ヾ", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ",
        "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ",
        "ヵ", "ヶ", ")",  "]",  "}",  ",",  ".",  "!",  "?",  ":",  ";",  "%"};
    return chars;
}

// Characters that must not end a line: opening brackets.
inline const std::vector<std::string>& NoLineEnd() {
    static const std::vector<std::string> chars = {"「", "『", "（", "【", "〔", "〈", "《",
                                                   "［", "｛", "〝", "(",  "[",  "{"};
    return chars;
}

inline bool Contains(const std::vector<std::string>& set, const std::string& c) {
    for (const auto& s : set) {
        if (s == c) {
            return true;
        }
    }
    return false;
}

// What is wrong with the places a layout broke its lines (empty when nothing): a line that
// starts with a character that may not start one, where the line before it ends without a
// line break of the text's own (`text` is the plain text laid out, tags removed), or that ends
// with an opening bracket, or that is wider than maxWidth (beyond a rounding error).
inline std::vector<std::string> Violations(const platform::LayoutResult& layout,
                                           std::string_view text, float maxWidth) {
    std::vector<std::string> problems;
    std::size_t at = 0;  // where the current line starts in `text`
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string line = LineText(layout.lines[i]);
        while (at < text.size() && text[at] == ' ' && line.rfind(' ', 0) != 0) {
            ++at;  // the spaces a wrapped line dropped
        }
        const bool wrapped = i > 0 && at > 0 && text[at - 1] != '\n';
        if (wrapped && Contains(NoLineStart(), FirstChar(line))) {
            problems.push_back("line " + std::to_string(i) + " starts with " + FirstChar(line) +
                               ": " + line);
        }
        at += line.size();
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
        const bool breaksHere = at < text.size() && text[at] != '\n';
        if (breaksHere && Contains(NoLineEnd(), LastChar(line))) {
            problems.push_back("line " + std::to_string(i) + " ends with " + LastChar(line) + ": " +
                               line);
        }
        if (layout.lines[i].width > maxWidth + 0.01f) {
            problems.push_back("line " + std::to_string(i) + " is wider than " +
                               std::to_string(maxWidth) + ": " + line);
        }
        if (at < text.size() && text[at] == '\n') {
            ++at;
        }
    }
    if (at != text.size()) {
        problems.push_back("the lines hold " + std::to_string(at) + " of " +
                           std::to_string(text.size()) + " bytes of the text");
    }
    return problems;
}

}  // namespace linebreak
