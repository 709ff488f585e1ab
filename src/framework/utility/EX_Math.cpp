/*
 * Does rounding, counting and enumeration of combinations on 32-bit integers. The counting methods
 * multiply in 64 bits and compare each step with the 32-bit maximum, leaving through one shared
 * error path.
 */
#include "framework/utility/EX_Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace {

// Held as 64 bits so the products are compared without narrowing.
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// Logs the offending argument, not the overflowing product.
int32_t OutOfRange(int32_t value) {
    platform::Log::Error(std::to_string(value) + "は範囲外");
    return 0;
}

}  // namespace

int32_t EX_Math::RoundOut4In5(float x) {
    // NaN must leave here, since clamp would pass it on and converting it to an integer is
    // undefined.
    if (std::isnan(x)) {
        return 0;
    }
    // Works in double because float cannot hold 2147483647 exactly; 3e9 is clamped to that value
    // before the cast.
    const double rounded = std::round(static_cast<double>(x));
    const double lo = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::clamp(rounded, lo, static_cast<double>(kMax)));
}

int32_t EX_Math::Step(float x) {
    return x >= 0.0f ? 1 : 0;
}

int32_t EX_Math::Factorial(int32_t n) {
    int64_t result = 1;
    for (int32_t i = 2; i <= n; ++i) {
        result *= i;
        // 12! = 479001600 fits; 13! = 6227020800 stops here. Checking at each step keeps the
        // 64-bit product itself from overflowing.
        if (result > kMax) {
            return OutOfRange(n);
        }
    }
    return static_cast<int32_t>(result);
}

int32_t EX_Math::Permutation(int32_t n, int32_t r) {
    if (n < 0 || r < 0) {
        return OutOfRange(n < 0 ? n : r);
    }
    if (r > n) {
        return 0;
    }
    int64_t result = 1;
    for (int32_t i = 0; i < r; ++i) {
        result *= n - i;
        if (result > kMax) {
            return OutOfRange(n);
        }
    }
    return static_cast<int32_t>(result);
}

int32_t EX_Math::Combination(int32_t n, int32_t r) {
    if (n < 0) {
        return OutOfRange(n);
    }
    if (r < 0 || r > n) {
        return 0;
    }
    // Choosing r or leaving out r gives the same count, so the shorter loop is used.
    const int32_t k = std::min(r, n - r);
    // C(n - k + i, i) step by step: every step is an exact division and the values grow, so
    // an overflow shows at the step where it happens instead of in a huge numerator.
    int64_t result = 1;
    for (int32_t i = 1; i <= k; ++i) {
        // Multiply before dividing, or the division is not exact. For n = 5, r = 3, k is 2 and the
        // result goes 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
        result = result * (n - k + i) / i;
        if (result > kMax) {
            return OutOfRange(n);
        }
    }
    return static_cast<int32_t>(result);
}

std::vector<std::vector<bool>> EX_Math::GetCombinationBool(int32_t n, int32_t r) {
    if (r < 0 || r > n) {
        return {};
    }
    if (n == r) {
        return {std::vector<bool>(static_cast<std::size_t>(n), true)};
    }
    if (r == 0) {
        return {std::vector<bool>(static_cast<std::size_t>(n), false)};
    }
    std::vector<std::vector<bool>> result;
    // Fixes the first value and recurses for the rest. For n = 3, r = 2 the order is 110, 101,
    // 011.
    for (bool head : {true, false}) {
        for (auto& tail : GetCombinationBool(n - 1, head ? r - 1 : r)) {
            tail.insert(tail.begin(), head);
            result.push_back(std::move(tail));
        }
    }
    return result;
}
