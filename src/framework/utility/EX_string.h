#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"

// String extensions used by the widgets: tags, template filling, cuts in UTF-16 units and
// composite formatting ("{0}", "{1,5}", "{{" ...).
class EX_string {
public:
    static std::string Colored(const std::string& strOrigin, const platform::Color& color);
    static std::string Sized(const std::string& strOrigin, int32_t nSize);
    static std::string Convert(const std::string& strOrigin,
                               const std::vector<std::string>& strOption);

    // The first / last nLength UTF-16 units (the whole string when it is shorter). A character
    // outside the Basic Multilingual Plane is never cut in half.
    static std::string Left(const std::string& strOrigin, int32_t nLength);
    static std::string Right(const std::string& strOrigin, int32_t nLength);

    // Composite formatting: "{index[,alignment][:format]}" is replaced by the argument's text,
    // padded with spaces to |alignment| UTF-16 units (right-aligned when positive); "{{" and
    // "}}" give single braces. The arguments arrive as text, so a format part is ignored. A
    // malformed format or a missing argument writes an error line and returns the format.
    static std::string Format(const std::string& strFormat, const std::vector<std::string>& args);

    template <typename A0>
    static std::string Format(const std::string& strFormat, const A0& a0) {
        return Format(strFormat, std::vector<std::string>{ToText(a0)});
    }
    template <typename A0, typename A1>
    static std::string Format(const std::string& strFormat, const A0& a0, const A1& a1) {
        return Format(strFormat, std::vector<std::string>{ToText(a0), ToText(a1)});
    }
    template <typename A0, typename A1, typename A2>
    static std::string Format(const std::string& strFormat, const A0& a0, const A1& a1,
                              const A2& a2) {
        return Format(strFormat, std::vector<std::string>{ToText(a0), ToText(a1), ToText(a2)});
    }

    // The text of one argument: text and char as they are, bool as "True"/"False", numbers in their
    // shortest round-trip form.
    template <typename A>
    static std::string ToText(const A& value) {
        if constexpr (std::is_same_v<A, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<A, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_arithmetic_v<A>) {
            char buffer[64];
            auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
            return std::string(buffer, result.ptr);
        } else {
            static_assert(std::is_convertible_v<const A&, std::string_view>,
                          "EX_string::Format takes text, bool or numbers");
            return std::string(std::string_view(value));
        }
    }
};
