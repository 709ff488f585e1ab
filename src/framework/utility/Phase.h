#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace phase_detail {

// The name of a value in log lines: the NameOf overload of its enumeration (found by
// argument-dependent lookup), else the number or the text itself.
template <typename T>
std::string NameOfValue(const T& value) {
    if constexpr (requires {
                      { NameOf(value) } -> std::convertible_to<std::string>;
                  }) {
        return NameOf(value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(value);
    } else {
        return std::string(value);
    }
}

}  // namespace phase_detail

// A state value that remembers the previous one, tells once that it changed (FIRST) and can
// validate transitions against lists of allowed or forbidden pairs.
template <typename T>
class Phase {
public:
    using Transition = std::pair<T, T>;
    using ChangeCallback = std::function<void(T, T)>;

    explicit Phase(T initial) : current(initial), previous(initial) {}
    Phase(T initial, T before) : current(initial), previous(before) {}

    T CURRENT() const { return current; }
    T PREVIOUS() const { return previous; }

    // Every write counts as a change, also of the same value: FIRST is raised again and
    // OnChange(old, value) is called.
    void SetCURRENT(T value) {
        const T old = current;
        previous = current;
        current = value;
        first = true;
        if (OnChange) {
            OnChange(old, value);
        }
    }

    // True exactly once after each write.
    bool FIRST() { return std::exchange(first, false); }

    // True when (prev, next) is one of the allowed pairs; otherwise an error line and false.
    static bool CheckTransition(T prev, T next, const std::vector<Transition>& transitions) {
        if (Contains(transitions, prev, next)) {
            return true;
        }
        WriteError(prev, next);
        return false;
    }

    // False with an error line when (prev, next) is one of the forbidden pairs; else true.
    static bool CheckNotTransition(T prev, T next, const std::vector<Transition>& notTransitions) {
        if (Contains(notTransitions, prev, next)) {
            WriteError(prev, next);
            return false;
        }
        return true;
    }

    ChangeCallback OnChange;

private:
    static bool Contains(const std::vector<Transition>& pairs, const T& prev, const T& next) {
        return std::any_of(pairs.begin(), pairs.end(), [&](const Transition& pair) {
            return pair.first == prev && pair.second == next;
        });
    }

    static void WriteError(const T& prev, const T& next) {
        platform::Log::Error(phase_detail::NameOfValue(prev) + "から" +
                             phase_detail::NameOfValue(next) + "へ遷移するのはおかしい");
    }

    T current;
    T previous;
    bool first = false;
};
