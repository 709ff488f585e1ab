/*
 * Tests list helpers for shuffling, positional access, removal, set-like comparison and extremes.
 * The shuffle tests reseed the shared generator and replay its draws, so they fix both the
 * resulting order and the number of draws used. Several helpers come in pairs, one changing its
 * argument in place and returning it, the other leaving the original alone. Reading from an empty
 * list or outside its range logs an error and gives the default value, while the index searches
 * answer -1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/utility/ListUtility.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

using IntList = std::vector<int32_t>;

TEST(ListUtility, MakeSequence) {
    IntList deck = ListUtility::MakeSequence(0, 53);
    ASSERT_EQ(deck.size(), 53u);
    for (int32_t i = 0; i < 53; ++i) {
        EXPECT_EQ(deck[static_cast<std::size_t>(i)], i);
    }
    // The second argument is a count, not an end value: three numbers starting at -2 finish at 0.
    EXPECT_EQ(ListUtility::MakeSequence(-2, 3), (IntList{-2, -1, 0}));
    EXPECT_TRUE(ListUtility::MakeSequence(5, 0).empty());
    EXPECT_TRUE(ListUtility::MakeSequence(5, -1).empty());
}

// Replays the documented draw order: every position swaps with one drawn from the whole list.
IntList ReplayShuffle(IntList list, int32_t nTimes) {
    // Partners come from the full range 0 to count - 1, not only from the positions still ahead,
    // so an element may move several times or swap with itself. Narrowing the range would change
    // the result for a given seed.
    const auto count = static_cast<int32_t>(list.size());
    for (int32_t pass = 0; pass < nTimes; ++pass) {
        for (int32_t i = 0; i < count; ++i) {
            std::swap(list[static_cast<std::size_t>(i)],
                      list[static_cast<std::size_t>(platform::Random::Range(0, count))]);
        }
    }
    return list;
}

TEST(ListUtility, ShuffleFollowsTheWholeListSwapOrder) {
    for (int32_t nTimes : {1, 2, 3}) {
        IntList list = ListUtility::MakeSequence(0, 53);
        platform::Random::Seed(2024);
        IntList& returned = ListUtility::Shuffle(list, nTimes);
        EXPECT_EQ(&returned, &list) << "shuffles in place";
        // The next draw serves as a fingerprint of the generator's position. It matches the replay
        // below only if the shuffle used the same number of draws, for example 53 * 3 = 159 for
        // three passes.
        const int32_t afterShuffle = platform::Random::Range(0, 1000000);

        platform::Random::Seed(2024);
        EXPECT_EQ(list, ReplayShuffle(ListUtility::MakeSequence(0, 53), nTimes)) << nTimes;
        EXPECT_EQ(platform::Random::Range(0, 1000000), afterShuffle)
            << "draws exactly count * nTimes numbers";
    }
}

TEST(ListUtility, ShuffleEdgeCases) {
    platform::Random::Seed(5);
    IntList single{7};
    EXPECT_EQ(ListUtility::Shuffle(single, 3), IntList{7});

    IntList list = ListUtility::MakeSequence(0, 10);
    platform::Random::Seed(9);
    EXPECT_EQ(ListUtility::Shuffle(list, 0), ListUtility::MakeSequence(0, 10));
    // Taken after the shuffle and compared with the first draw from the same seed; they agree
    // because zero passes leave the generator where it was.
    const int32_t next = platform::Random::Range(0, 1000000);
    platform::Random::Seed(9);
    EXPECT_EQ(platform::Random::Range(0, 1000000), next) << "zero passes draw nothing";

    IntList empty;
    EXPECT_TRUE(ListUtility::Shuffle(empty, 2).empty());
}

TEST(ListUtility, GetShuffledListLeavesTheOriginal) {
    const IntList original = ListUtility::MakeSequence(0, 20);
    platform::Random::Seed(77);
    IntList shuffled = ListUtility::GetShuffledList(original, 1);
    // The same seed makes the in-place shuffle of a copy follow the same swaps, so the two
    // variants must agree exactly.
    platform::Random::Seed(77);
    IntList expected = original;
    ListUtility::Shuffle(expected, 1);
    EXPECT_EQ(shuffled, expected);
    EXPECT_EQ(original, ListUtility::MakeSequence(0, 20));
    // IsSameList() ignores order, so it confirms that shuffling kept the elements.
    EXPECT_TRUE(ListUtility::IsSameList(shuffled, original));
}

TEST(ListUtility, RandomChoiseCoversEveryIndex) {
    platform::Random::Seed(3);
    const IntList list{10, 20, 30};
    std::vector<int> hits(3, 0);
    for (int i = 0; i < 300; ++i) {
        const int32_t e = ListUtility::RandomChoise(list);
        ASSERT_TRUE(e == 10 || e == 20 || e == 30);
        // Maps 10, 20, 30 to slots 0, 1, 2. The assertion above must come first, since another
        // value could index outside hits.
        ++hits[static_cast<std::size_t>(e / 10 - 1)];
    }
    for (int h : hits) {
        // Around 100 hits per element are expected, so 50 leaves wide room and still catches an
        // index that is hardly reached.
        EXPECT_GT(h, 50);
    }
}

TEST(ListUtility, OutOfRangeAccessLogsAndGivesDefault) {
    platform::LogCapture capture;
    const IntList empty;
    EXPECT_EQ(ListUtility::RandomChoise(empty), 0);
    EXPECT_EQ(ListUtility::GetFirst(empty), 0);
    EXPECT_EQ(ListUtility::GetLast(empty), 0);
    // Offsets count back from the end with 0 as the last element, so 2 already lies before the
    // start of a two-element list.
    EXPECT_EQ(ListUtility::GetFromLast(IntList{1, 2}, 2), 0);
    EXPECT_EQ(ListUtility::GetFromLast(IntList{1, 2}, -1), 0);
    EXPECT_EQ(ListUtility::GetMin(empty), 0);
    IntList list;
    ListUtility::RemoveFirst(list);
    ListUtility::RemoveLast(list);
    EXPECT_TRUE(list.empty());
    // Eight calls above miss their target and each logs exactly one error, including the two
    // removals from an empty list.
    EXPECT_EQ(capture.Errors().size(), 8u);
}

TEST(ListUtility, PositionalAccessAndRemoval) {
    const IntList list{4, 5, 6, 7};
    EXPECT_EQ(ListUtility::GetFirst(list), 4);
    EXPECT_EQ(ListUtility::GetLast(list), 7);
    EXPECT_EQ(ListUtility::GetFromLast(list, 0), 7);
    EXPECT_EQ(ListUtility::GetFromLast(list, 3), 4);
    IntList copy = list;
    ListUtility::RemoveFirst(copy);
    EXPECT_EQ(copy, (IntList{5, 6, 7}));
    ListUtility::RemoveLast(copy);
    EXPECT_EQ(copy, (IntList{5, 6}));
}

TEST(ListUtility, RemoveListTakesOneOccurrencePerElement) {
    IntList list{1, 2, 2, 3};
    // Each listed element removes at most one match: one of the two 2s goes, and 4, which is
    // absent, is passed over.
    IntList& returned = ListUtility::RemoveList(list, IntList{2, 4});
    EXPECT_EQ(&returned, &list);
    EXPECT_EQ(list, (IntList{1, 2, 3}));
    // Listing 2 twice removes both occurrences, and the elements left keep their order.
    IntList twice{2, 1, 2, 3};
    EXPECT_EQ(ListUtility::RemoveList(twice, IntList{2, 2}), (IntList{1, 3}));

    const IntList original{1, 2, 2, 3};
    // Unlike RemoveList(), a single 2 filters out every 2, and the source list stays as it was.
    EXPECT_EQ(ListUtility::GetRemainingList(original, IntList{2}), (IntList{1, 3}));
    EXPECT_EQ(ListUtility::GetRemainingList(IntList{3, 1, 3}, IntList{}), (IntList{3, 1, 3}));
    EXPECT_EQ(original, (IntList{1, 2, 2, 3}));
}

TEST(ListUtility, SetQueries) {
    struct Case {
        IntList a;
        IntList b;
        bool inList;
        bool shareElement;
        bool same;
    };
    // An empty list is contained in any list but shares no element with one. Sameness needs equal
    // lengths and the same distinct values, not equal repeats: {1, 1, 2} and {1, 2, 2} count as
    // the same. Use a sorted comparison where repeats matter.
    const std::vector<Case> cases = {
        {{}, {}, true, false, true},
        {{}, {1}, true, false, false},
        {{1, 2}, {2, 1}, true, true, true},
        {{1, 2}, {2, 3, 1}, true, true, false},
        {{1, 1, 2}, {1, 2, 2}, true, true, true},
        {{1, 1, 2}, {1, 2, 3}, true, true, false},  // same size, 3 is missing from the first
        {{1, 1}, {1, 2}, true, true, false},        // same size, different distinct counts
        {{4}, {5}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " / " + ::testing::PrintToString(c.b));
        EXPECT_EQ(ListUtility::IsListInList(c.a, c.b), c.inList);
        EXPECT_EQ(ListUtility::IsSameElementIn2Lists(c.a, c.b), c.shareElement);
        EXPECT_EQ(ListUtility::IsSameList(c.a, c.b), c.same);
        // Sameness has to hold in both directions, so the arguments are swapped too. Containment
        // is not symmetric and is checked one way only.
        EXPECT_EQ(ListUtility::IsSameList(c.b, c.a), c.same);
    }
}

TEST(ListUtility, NoOverlapOperations) {
    IntList list{3, 1};
    ListUtility::AddNoOverlap(list, 1);
    ListUtility::AddNoOverlap(list, 2);
    EXPECT_EQ(list, (IntList{3, 1, 2}));
    // The incoming range is checked against itself as well: 3 is already there, and the second 5
    // meets the first one just added. New elements are appended in order of first appearance.
    ListUtility::AddRangeNoOverlap(list, IntList{5, 3, 5, 4});
    EXPECT_EQ(list, (IntList{3, 1, 2, 5, 4}));
    EXPECT_EQ(ListUtility::GetNoOverlapList(IntList{2, 1, 2, 3, 1}), (IntList{2, 1, 3}));

    std::vector<std::string> names{"b"};
    ListUtility::AddNoOverlap(names, std::string("a"));
    ListUtility::AddNoOverlap(names, std::string("b"));
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
}

TEST(ListUtility, GetNotNullList) {
    int a = 1;
    int b = 2;
    std::vector<int*> pointers{nullptr, &a, nullptr, &b};
    EXPECT_EQ(ListUtility::GetNotNullList(pointers), (std::vector<int*>{&a, &b}));

    // An optional holding 0 is not empty, so it must survive; a filter that tested the held value
    // would lose it.
    std::vector<std::optional<int>> optionals{std::nullopt, 0, 5, std::nullopt};
    EXPECT_EQ(ListUtility::GetNotNullList(optionals), (std::vector<std::optional<int>>{0, 5}));

    auto shared = std::make_shared<int>(3);
    std::vector<std::shared_ptr<int>> shareds{nullptr, shared};
    EXPECT_EQ(ListUtility::GetNotNullList(shareds), (std::vector<std::shared_ptr<int>>{shared}));
}

TEST(ListUtility, MinAndMaxTakeTheFirstExtreme) {
    const IntList list{3, -1, 7, -1, 7, 0};
    // Ties go to the lowest index: -1 is at 1 and 3, 7 at 2 and 4. Code that picks by index
    // depends on the first one winning.
    EXPECT_EQ(ListUtility::GetMinIndex(list), 1);
    EXPECT_EQ(ListUtility::GetMaxIndex(list), 2);
    EXPECT_EQ(ListUtility::GetMin(list), -1);
    EXPECT_EQ(ListUtility::GetMax(list), 7);
    // An empty list has an unmistakable index of -1, whereas GetMin() gives 0 there, which could
    // also be a real element.
    EXPECT_EQ(ListUtility::GetMinIndex(IntList{}), -1);
    EXPECT_EQ(ListUtility::GetMaxIndex(IntList{}), -1);
    EXPECT_EQ(ListUtility::GetMaxIndex(std::vector<float>{0.5f, 2.5f, 2.5f}), 1);
}

}  // namespace
