#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace roomserver {

// What the server accepts in names people read (nicknames, room names, object and method names)
// and how it writes outside text into its log.
class TextRules {
public:
    // A name of at most maxBytes bytes, not empty unless allowed, of valid UTF-8 without control
    // characters (C0, DEL, C1), format characters (bidirectional marks and overrides, zero-width
    // characters, tags), or line and paragraph separators: such characters let a name pose as
    // another or rearrange the text around it.
    static bool ValidName(std::string_view name, std::size_t maxBytes, bool allowEmpty);

    // The text with every byte a log reader could mistake for layout made visible: C0 controls
    // and DEL as \xNN, the characters that ValidName refuses as \u{N}, a backslash doubled,
    // invalid UTF-8 as \xNN. A line written this way can never forge another line.
    static std::string EscapeForLog(std::string_view text);

    static bool IsForbiddenInName(char32_t codePoint);
};

}  // namespace roomserver
