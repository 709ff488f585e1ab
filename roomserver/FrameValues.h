#pragma once

#include <cstdint>
#include <string>

#include "platform/wire/Value.h"

namespace roomserver {

// Shorthands for the arguments of the frames the server builds.
inline platform::wire::Value Int(int32_t n) {
    return platform::wire::Value(n);
}
inline platform::wire::Value Byte(uint8_t n) {
    return platform::wire::Value(n);
}
inline platform::wire::Value Str(std::string s) {
    return platform::wire::Value(std::move(s));
}

}  // namespace roomserver
