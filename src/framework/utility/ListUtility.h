#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/utility/Nullable.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

// List operations shared by the whole game. Lists are std::vector; queries return new lists,
// the operations named Shuffle/Remove.../Add... change the list they are given. Indexing
// outside a list never reads past its end: it writes an error line and yields the element
// type's default value (or leaves the list as it is).
class ListUtility {
public:
    // start, start + 1, ..., start + num - 1; empty when num <= 0.
    static std::vector<int32_t> MakeSequence(int32_t start, int32_t num) {
        std::vector<int32_t> list;
        if (num <= 0) {
            return list;
        }
        list.reserve(static_cast<std::size_t>(num));
        for (int32_t i = 0; i < num; ++i) {
            list.push_back(start + i);
        }
        return list;
    }

    // nTimes passes; each pass swaps every position i with a position drawn from the whole
    // list. The deal depends on this exact draw order, so it must not become Fisher-Yates.
    template <typename T>
    static std::vector<T>& Shuffle(std::vector<T>& list, int32_t nTimes = 1) {
        const auto count = static_cast<int32_t>(list.size());
        for (int32_t pass = 0; pass < nTimes; ++pass) {
            for (int32_t i = 0; i < count; ++i) {
                const int32_t j = platform::Random::Range(0, count);
                using std::swap;
                swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
            }
        }
        return list;
    }

    template <typename T>
    static std::vector<T> GetShuffledList(const std::vector<T>& list, int32_t nTimes = 1) {
        std::vector<T> copy = list;
        Shuffle(copy, nTimes);
        return copy;
    }

    template <typename T>
    static T RandomChoise(const std::vector<T>& list) {
        if (list.empty()) {
            platform::Log::Error("空のlistは無効");
            return T{};
        }
        const int32_t index = platform::Random::Range(0, static_cast<int32_t>(list.size()));
        return list[static_cast<std::size_t>(index)];
    }

    template <typename T>
    static T GetFirst(const std::vector<T>& list) {
        return At(list, 0);
    }

    template <typename T>
    static T GetLast(const std::vector<T>& list) {
        return At(list, static_cast<int64_t>(list.size()) - 1);
    }

    // The element nIndex places before the last one (0 = the last).
    template <typename T>
    static T GetFromLast(const std::vector<T>& list, int32_t nIndex) {
        return At(list, static_cast<int64_t>(list.size()) - 1 - nIndex);
    }

    template <typename T>
    static void RemoveFirst(std::vector<T>& list) {
        if (list.empty()) {
            platform::Log::Error("0は範囲外");
            return;
        }
        list.erase(list.begin());
    }

    template <typename T>
    static void RemoveLast(std::vector<T>& list) {
        if (list.empty()) {
            platform::Log::Error("-1は範囲外");
            return;
        }
        list.pop_back();
    }

    // The elements of originalList, in order and with repeats, that removeList lacks.
    template <typename T>
    static std::vector<T> GetRemainingList(const std::vector<T>& originalList,
                                           const std::vector<T>& removeList) {
        std::vector<T> result;
        for (const T& e : originalList) {
            if (!Contains(removeList, e)) {
                result.push_back(e);
            }
        }
        return result;
    }

    // Removes one occurrence (the first) per element of removeList.
    template <typename T>
    static std::vector<T>& RemoveList(std::vector<T>& list, const std::vector<T>& removeList) {
        for (const T& e : removeList) {
            auto it = std::find(list.begin(), list.end(), e);
            if (it != list.end()) {
                list.erase(it);
            }
        }
        return list;
    }

    // Every element of list is in inlist (true for an empty list).
    template <typename T>
    static bool IsListInList(const std::vector<T>& list, const std::vector<T>& inlist) {
        return std::all_of(list.begin(), list.end(),
                           [&](const T& e) { return Contains(inlist, e); });
    }

    template <typename T>
    static bool IsSameElementIn2Lists(const std::vector<T>& list, const std::vector<T>& list2) {
        return std::any_of(list.begin(), list.end(),
                           [&](const T& e) { return Contains(list2, e); });
    }

    template <typename T>
    static bool IsSameList(const std::vector<T>& list, const std::vector<T>& list2) {
        return list.size() == list2.size() &&
               GetNoOverlapList(list).size() == GetNoOverlapList(list2).size() &&
               IsListInList(list, list2) && IsListInList(list2, list);
    }

    template <typename T>
    static void AddNoOverlap(std::vector<T>& list, const T& item) {
        if (!Contains(list, item)) {
            list.push_back(item);
        }
    }

    // Repeats inside items are added once as well: each is checked against the grown list.
    template <typename T>
    static void AddRangeNoOverlap(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items) {
            AddNoOverlap(list, item);
        }
    }

    // The elements without repeats, in order of first occurrence.
    template <typename T>
    static std::vector<T> GetNoOverlapList(const std::vector<T>& list) {
        std::vector<T> result;
        AddRangeNoOverlap(result, list);
        return result;
    }

    // For lists of pointers, smart pointers or optionals: the elements that are set, in order.
    template <utility_detail::Nullable T>
    static std::vector<T> GetNotNullList(const std::vector<T>& list) {
        std::vector<T> result;
        for (const T& e : list) {
            if (!utility_detail::IsNull(e)) {
                result.push_back(e);
            }
        }
        return result;
    }

    // Index of the first smallest element; -1 for an empty list.
    template <std::totally_ordered T>
    static int32_t GetMinIndex(const std::vector<T>& list) {
        if (list.empty()) {
            return -1;
        }
        return static_cast<int32_t>(std::min_element(list.begin(), list.end()) - list.begin());
    }

    // Index of the first largest element; -1 for an empty list.
    template <std::totally_ordered T>
    static int32_t GetMaxIndex(const std::vector<T>& list) {
        if (list.empty()) {
            return -1;
        }
        // max_element yields the first of equal maxima when given "less".
        return static_cast<int32_t>(std::max_element(list.begin(), list.end()) - list.begin());
    }

    template <std::totally_ordered T>
    static T GetMin(const std::vector<T>& list) {
        return At(list, GetMinIndex(list));
    }

    template <std::totally_ordered T>
    static T GetMax(const std::vector<T>& list) {
        return At(list, GetMaxIndex(list));
    }

private:
    template <typename T>
    static bool Contains(const std::vector<T>& list, const T& e) {
        return std::find(list.begin(), list.end(), e) != list.end();
    }

    template <typename T>
    static T At(const std::vector<T>& list, int64_t index) {
        if (index < 0 || index >= static_cast<int64_t>(list.size())) {
            platform::Log::Error(std::to_string(index) + "は範囲外");
            return T{};
        }
        return list[static_cast<std::size_t>(index)];
    }
};
