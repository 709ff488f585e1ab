#pragma once

#include <cstdint>
#include <vector>

// Integer helpers on 32-bit values. A result that does not fit in 32 bits is never wrapped
// around: the operation writes an error line and returns 0.
class EX_Math {
public:
    // Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3); limited to the 32-bit
    // range, NaN gives 0.
    static int32_t RoundOut4In5(float x);
    // 1 when x >= 0, else 0.
    static int32_t Step(float x);
    // n! (1 for n <= 1).
    static int32_t Factorial(int32_t n);
    // n * (n - 1) * ... * (n - r + 1); 0 when r > n.
    static int32_t Permutation(int32_t n, int32_t r);
    // The number of ways to choose r of n; 0 when r is outside 0..n.
    static int32_t Combination(int32_t n, int32_t r);
    // Every list of n booleans with exactly r true values, lists with a leading true first
    // (recursively); empty when no such list exists.
    static std::vector<std::vector<bool>> GetCombinationBool(int32_t n, int32_t r);
};
