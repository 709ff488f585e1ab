/*
 * Checks the integer helpers at the places where they could go wrong: rounding at halves, counting
 * functions near the 32-bit limit, and the order in which selections are listed. Results that do
 * not fit, and negative set sizes, give 0 together with a logged error instead of a wrapped
 * number.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "framework/utility/EX_Math.h"
#include "platform/core/Log.h"

namespace {

TEST(EX_Math, RoundOut4In5HalvesAwayFromZero) {
    struct Case {
        float x;
        int32_t expected;
    };
    // Halves move away from zero, so -2.5 becomes -3. The value 0.49999997f catches the shortcut
    // of adding 0.5 and truncating, because that float sum rounds up to 1. Values beyond the int32
    // range saturate at its ends, and NaN gives 0.
    const std::vector<Case> cases = {
        {2.5f, 3},
        {-2.5f, -3},
        {0.5f, 1},
        {-0.5f, -1},
        {2.4999f, 2},
        {1.5f, 2},
        {-1.4f, -1},
        {0.49999997f, 0},
        {0.0f, 0},
        {-7.0f, -7},
        {3e9f, std::numeric_limits<int32_t>::max()},
        {-3e9f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EX_Math::RoundOut4In5(c.x), c.expected) << c.x;
    }
}

TEST(EX_Math, Step) {
    EXPECT_EQ(EX_Math::Step(0.0f), 1);
    // Negative zero compares equal to zero, so it counts as non-negative; a test of the sign bit
    // would get this wrong.
    EXPECT_EQ(EX_Math::Step(-0.0f), 1);
    EXPECT_EQ(EX_Math::Step(3.0f), 1);
    EXPECT_EQ(EX_Math::Step(-0.001f), 0);
}

TEST(EX_Math, Counting) {
    EXPECT_EQ(EX_Math::Factorial(-3), 1);
    EXPECT_EQ(EX_Math::Factorial(0), 1);
    EXPECT_EQ(EX_Math::Factorial(1), 1);
    EXPECT_EQ(EX_Math::Factorial(5), 120);
    // 12! is the largest factorial that fits 32 signed bits; 13! is 6227020800.
    EXPECT_EQ(EX_Math::Factorial(12), 479001600);

    EXPECT_EQ(EX_Math::Permutation(5, 0), 1);
    EXPECT_EQ(EX_Math::Permutation(5, 2), 20);
    EXPECT_EQ(EX_Math::Permutation(5, 5), 120);
    // Choosing more items than there are can be done in 0 ways, while choosing none can be done in
    // exactly one.
    EXPECT_EQ(EX_Math::Permutation(3, 4), 0);

    EXPECT_EQ(EX_Math::Combination(5, 0), 1);
    EXPECT_EQ(EX_Math::Combination(5, 2), 10);
    EXPECT_EQ(EX_Math::Combination(5, 3), 10);
    EXPECT_EQ(EX_Math::Combination(53, 5), 2869685);
    EXPECT_EQ(EX_Math::Combination(3, 4), 0);
    EXPECT_EQ(EX_Math::Combination(3, -1), 0);
    // The plain numerator 20 * ... * 11 would overflow 32 bits long before the result does.
    EXPECT_EQ(EX_Math::Combination(20, 10), 184756);
}

TEST(EX_Math, OverflowLogsInsteadOfWrapping) {
    platform::LogCapture capture;
    EXPECT_EQ(EX_Math::Factorial(13), 0);
    EXPECT_TRUE(capture.HasError("13は範囲外"));
    EXPECT_EQ(EX_Math::Permutation(40, 10), 0);
    // The result itself is too large here: 2333606220 against a maximum of 2147483647.
    EXPECT_EQ(EX_Math::Combination(34, 17), 0);
    EXPECT_EQ(EX_Math::Permutation(-1, 1), 0);
    EXPECT_EQ(EX_Math::Combination(-1, 0), 0);
    // One error for each of the five calls above, the negative sizes included.
    EXPECT_EQ(capture.Errors().size(), 5u);
}

// Each list marks the chosen positions with true. Selections that take earlier positions come
// first, so 4 choose 2 starts with positions 0, 1 and ends with 2, 3.
TEST(EX_Math, GetCombinationBoolOrder) {
    using Lists = std::vector<std::vector<bool>>;
    EXPECT_EQ(EX_Math::GetCombinationBool(3, 3), (Lists{{true, true, true}}));
    EXPECT_EQ(EX_Math::GetCombinationBool(2, 0), (Lists{{false, false}}));
    // Choosing nothing from nothing is one valid selection, an empty list, unlike the impossible
    // requests at the end, which return no selections.
    EXPECT_EQ(EX_Math::GetCombinationBool(0, 0), (Lists{{}}));
    EXPECT_EQ(EX_Math::GetCombinationBool(3, 1),
              (Lists{{true, false, false}, {false, true, false}, {false, false, true}}));
    EXPECT_EQ(EX_Math::GetCombinationBool(4, 2), (Lists{{true, true, false, false},
                                                        {true, false, true, false},
                                                        {true, false, false, true},
                                                        {false, true, true, false},
                                                        {false, true, false, true},
                                                        {false, false, true, true}}));
    EXPECT_EQ(EX_Math::GetCombinationBool(10, 4).size(), 210u);
    EXPECT_TRUE(EX_Math::GetCombinationBool(2, 3).empty());
    EXPECT_TRUE(EX_Math::GetCombinationBool(2, -1).empty());
}

}  // namespace
