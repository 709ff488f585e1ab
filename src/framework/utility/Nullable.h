#pragma once

#include <concepts>
#include <optional>
#include <type_traits>

namespace utility_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Values that can be "null": raw and smart pointers and optionals.
template <typename T>
concept Nullable = IsOptional<T>::value || std::is_pointer_v<T> || requires(const T& e) {
    { e == nullptr } -> std::convertible_to<bool>;
};

template <Nullable T>
bool IsNull(const T& e) {
    if constexpr (IsOptional<T>::value) {
        return !e.has_value();
    } else {
        return e == nullptr;
    }
}

}  // namespace utility_detail
