/*
 * Tests the random helpers with fixed seeds, so that the statistical checks repeat from run to
 * run. The weighted choice is checked by frequency and then draw by draw against the underlying
 * generator. Without a usable total weight it returns -1 and logs an error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/utility/EX_Random.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

TEST(EX_Random, RandomBoolTakesBothValues) {
    platform::Random::Seed(11);
    int trues = 0;
    for (int i = 0; i < 4000; ++i) {
        trues += EX_Random::RandomBool() ? 1 : 0;
    }
    // About 2000 are expected with a standard deviation near 32, so the margin of 200 is over six
    // deviations.
    EXPECT_GT(trues, 1800);
    EXPECT_LT(trues, 2200);
}

TEST(EX_Random, RiseProbabilityDistributionFollowsTheWeights) {
    platform::Random::Seed(20241222);
    constexpr int kDraws = 8000;
    std::vector<int> hits(3, 0);
    for (int i = 0; i < kDraws; ++i) {
        const int32_t index = EX_Random::RiseProbabilityDistribution({0, 3, 1});
        ASSERT_GE(index, 1) << "a zero weight is never chosen";
        ASSERT_LE(index, 2);
        ++hits[static_cast<std::size_t>(index)];
    }
    const double share = static_cast<double>(hits[1]) / kDraws;
    // The weights add up to 4 and index 1 holds 3 of them: 3 / 4 = 0.75.
    EXPECT_NEAR(share, 0.75, 0.03);
}

TEST(EX_Random, RiseProbabilityDistributionMapsTheDrawExactly) {
    // With weights [2, 0, 3] the draws 0, 1 give index 0 and 2, 3, 4 give index 2.
    platform::Random::Seed(99);
    std::vector<int32_t> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(platform::Random::Range(0, 5));
    }
    // Reseeding replays the recorded draws. This works only while each choice takes exactly one
    // number from the range 0 to the total weight.
    platform::Random::Seed(99);
    for (int32_t a : draws) {
        EXPECT_EQ(EX_Random::RiseProbabilityDistribution({2, 0, 3}), a < 2 ? 0 : 2);
    }
    EXPECT_EQ(EX_Random::RiseProbabilityDistribution({0, 0, 4}), 2);
}

TEST(EX_Random, RiseProbabilityDistributionWithoutWeight) {
    platform::LogCapture capture;
    EXPECT_EQ(EX_Random::RiseProbabilityDistribution({0, 0}), -1);
    EXPECT_EQ(EX_Random::RiseProbabilityDistribution({}), -1);
    EXPECT_EQ(EX_Random::RiseProbabilityDistribution({-3, 1}), -1);
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>(3, "ここにきてはならない")));
    capture.Clear();
    // The sum is one more than an int32 can hold, and the log shows it unwrapped.
    EXPECT_EQ(EX_Random::RiseProbabilityDistribution({2147483647, 1}), -1);
    EXPECT_TRUE(capture.HasError("2147483648は範囲外"));
}

}  // namespace
