/*
 * Makes random choices from the platform's generator: an even yes or no, and an index picked in
 * proportion to its weight.
 */
#include "framework/utility/EX_Random.h"

#include <cstddef>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

bool EX_Random::RandomBool() {
    return platform::Random::Range(0, 2) == 0;
}

int32_t EX_Random::RiseProbabilityDistribution(const std::vector<int32_t>& probabilities) {
    int64_t total = 0;
    for (int32_t weight : probabilities) {
        total += weight;
    }
    // The 64-bit sum shows an overflow before the total is narrowed for the draw.
    if (total > std::numeric_limits<int32_t>::max()) {
        platform::Log::Error(std::to_string(total) + "は範囲外");
        return -1;
    }
    if (total > 0) {
        const int32_t a = platform::Random::Range(0, static_cast<int32_t>(total));
        int64_t sum = 0;
        for (std::size_t i = 0; i < probabilities.size(); ++i) {
            sum += probabilities[i];
            // With weights {1, 0, 3}, a draw of 0 gives index 0 and draws 1 to 3 give index 2. A
            // zero weight never lifts the sum past the draw.
            if (sum > a) {
                return static_cast<int32_t>(i);
            }
        }
    }
    platform::Log::Error("ここにきてはならない");
    return -1;
}
