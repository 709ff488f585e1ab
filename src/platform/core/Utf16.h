#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 text measured and cut in UTF-16 code units, the unit in which names and chat lines are
// limited. A cut never splits a surrogate pair (a character outside the Basic Multilingual
// Plane counts two units and is kept or dropped whole) nor a UTF-8 sequence. Malformed bytes
// count as one unit each and are kept as they are.
class Utf16 {
public:
    static std::size_t Length(std::string_view utf8);
    // The longest prefix of at most maxUnits units.
    static std::string Left(std::string_view utf8, std::size_t maxUnits);
    // The longest suffix of at most maxUnits units.
    static std::string Right(std::string_view utf8, std::size_t maxUnits);
};

}  // namespace platform
