#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "framework/utility/Nullable.h"

// Development checks. In the shipped build (NDEBUG) they do nothing; otherwise a failed check
// writes an error line naming the calling function, file and line.
class MyAssert {
public:
    static void IsTrue(bool condition, std::string_view message = {},
                       std::source_location where = std::source_location::current()) {
        Check(condition, message, where);
    }

    static void IsFalse(bool condition, std::string_view message = {},
                        std::source_location where = std::source_location::current()) {
        Check(!condition, message, where);
    }

    template <utility_detail::Nullable T>
    static void IsNull(const T& value, std::string_view message = {},
                       std::source_location where = std::source_location::current()) {
        Check(utility_detail::IsNull(value), message, where);
    }

    template <utility_detail::Nullable T>
    static void IsNotNull(const T& value, std::string_view message = {},
                          std::source_location where = std::source_location::current()) {
        Check(!utility_detail::IsNull(value), message, where);
    }

    // member + " in " + file name + " at " + line + " line\n" + message.
    static std::string MessageOf(std::string_view member, std::string_view file, uint32_t line,
                                 std::string_view message);

    // The plain function name of a compiler signature ("void A::B(int)" -> "B") and the file
    // name of a path ("src/a/B.cpp" -> "B.cpp").
    static std::string MemberName(std::string_view signature);
    static std::string FileName(std::string_view path);

private:
    static void Check([[maybe_unused]] bool condition, [[maybe_unused]] std::string_view message,
                      [[maybe_unused]] const std::source_location& where) {
#ifndef NDEBUG
        if (!condition) {
            Fail(message, where);
        }
#endif
    }

    static void Fail(std::string_view message, const std::source_location& where);
};
