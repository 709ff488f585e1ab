/*
 * Checks the seeded random helpers, the UUID text form and the log capture. The generator is
 * shared static state, so the two tests that draw numbers seed it first. The log test opens a
 * capture before writing, then queries what it collected.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

TEST(Random, RangeStaysInHalfOpenInterval) {
    platform::Random::Seed(7);
    std::set<int32_t> seen;
    // Seven values are possible, from -3 to 3, so 10000 draws make a missed one practically
    // impossible and the set size shows both ends are reached.
    for (int i = 0; i < 10000; ++i) {
        int32_t v = platform::Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(platform::Random::Range(5, 5), 5);
    EXPECT_EQ(platform::Random::Range(5, 2), 5);
}

TEST(Random, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<int32_t> out;
        for (int i = 0; i < 100; ++i) out.push_back(platform::Random::Range(0, 53));
        return out;
    };
    platform::Random::Seed(12345);
    auto a = draw();
    platform::Random::Seed(12345);
    auto b = draw();
    EXPECT_EQ(a, b);
    EXPECT_EQ(platform::Random::CurrentSeed(), 12345u);
}

TEST(Random, UuidHasVersion4TextForm) {
    std::string id = platform::NewUuid();
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id[13], '-');
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(id[18], '-');
    EXPECT_EQ(id[23], '-');
    for (char c : id) {
        EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
    }
    EXPECT_NE(id, platform::NewUuid());
}

TEST(Log, CaptureSeesErrorsAndInfos) {
    platform::LogCapture capture;
    platform::Log::Info("trace");
    platform::Log::Error("NUMは不正");
    EXPECT_TRUE(capture.HasError("NUMは不正"));
    // ContainsError accepts a fragment, while HasError is asked for the whole message.
    EXPECT_TRUE(capture.ContainsError("は不正"));
    EXPECT_FALSE(capture.HasError("trace"));
    ASSERT_EQ(capture.Infos().size(), 1u);
    EXPECT_EQ(capture.Infos()[0], "trace");
}

}  // namespace
