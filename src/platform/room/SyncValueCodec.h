#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/room/CustomTypeRegistry.h"
#include "platform/wire/Value.h"

namespace platform::room {

// How a synchronised property's value type travels as a wire value. A codec has
//   static std::optional<wire::Value> ToValue(const T&)   none: the value cannot be sent
//   static std::optional<T> FromValue(const wire::Value&)  none: not a T (the reader then
//                                                           takes its start value)
// The types of the wire itself are given here; the application gives its own record types
// theirs (usually by deriving from CustomSyncValueCodec), so this layer never sees them.
template <typename T>
struct SyncValueCodec;

// A wire value of exactly one stored type; other types, other numeric widths included, read
// as none.
template <typename T>
struct ExactSyncValueCodec {
    static std::optional<wire::Value> ToValue(const T& value) { return wire::Value(value); }
    static std::optional<T> FromValue(const wire::Value& value) {
        const T* stored = value.Get<T>();
        return stored ? std::optional<T>(*stored) : std::nullopt;
    }
};

template <>
struct SyncValueCodec<bool> : ExactSyncValueCodec<bool> {};
template <>
struct SyncValueCodec<uint8_t> : ExactSyncValueCodec<uint8_t> {};
template <>
struct SyncValueCodec<int32_t> : ExactSyncValueCodec<int32_t> {};
template <>
struct SyncValueCodec<std::vector<int32_t>> : ExactSyncValueCodec<std::vector<int32_t>> {};

// "A list or none": none goes as null, which removes the key, so the reader falls back to
// its start value.
template <>
struct SyncValueCodec<std::optional<std::vector<int32_t>>> {
    static std::optional<wire::Value> ToValue(const std::optional<std::vector<int32_t>>& value) {
        return value ? wire::Value(*value) : wire::Value();
    }
    static std::optional<std::optional<std::vector<int32_t>>> FromValue(const wire::Value& value) {
        using Cards = std::optional<std::vector<int32_t>>;
        const auto* stored = value.Get<std::vector<int32_t>>();
        if (stored == nullptr) {
            return std::nullopt;
        }
        return std::optional<Cards>(std::in_place, *stored);
    }
};

// A record type registered in CustomTypeRegistry, as one custom value.
template <typename T>
struct CustomSyncValueCodec {
    static std::optional<wire::Value> ToValue(const T& value) {
        return CustomTypeRegistry::ToValue(value);
    }
    static std::optional<T> FromValue(const wire::Value& value) {
        return CustomTypeRegistry::FromValue<T>(value);
    }
};

// An array of a registered record type, as one custom array; one unreadable element makes
// the whole array unreadable.
template <typename T>
struct CustomArraySyncValueCodec {
    static std::optional<wire::Value> ToValue(const std::vector<T>& values) {
        return CustomTypeRegistry::ToArrayValue(values);
    }
    static std::optional<std::vector<T>> FromValue(const wire::Value& value) {
        return CustomTypeRegistry::ArrayFromValue<T>(value);
    }
};

}  // namespace platform::room
