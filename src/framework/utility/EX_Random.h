#pragma once

#include <cstdint>
#include <vector>

// Random decisions on the game's one generator (platform::Random).
class EX_Random {
public:
    // true with probability 1/2.
    static bool RandomBool();
    // An index drawn with probability proportional to its weight: a = random in [0, total),
    // the first index whose running sum of weights exceeds a. A total that is not positive
    // writes "ここにきてはならない" and gives -1.
    static int32_t RiseProbabilityDistribution(const std::vector<int32_t>& probabilities);
};
