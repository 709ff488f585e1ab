// Counts every allocation of this test executable, so that the hot paths of the computer
// players can be shown to allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "rules/NapoleonRule.h"
#include "rules/RuleFixture.h"

namespace {

// Counts allocation calls, not live blocks: freeing never lowers it, so tests compare two
// readings.
std::atomic<long> g_allocations{0};

// Does the counting for every form of operator new and returns null on failure. An alignment of 0
// means none was asked for. Size 0 becomes 1, since operator new must give a non-null pointer for
// it while malloc may not.
void* CountedAlloc(std::size_t size, std::size_t alignment = 0) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) {
        size = 1;
    }
    if (alignment <= alignof(std::max_align_t)) {
        return std::malloc(size);
    }
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at 32 become (100 + 31) / 32 * 32 = 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// The ordinary forms of operator new must throw and may not return null; the nothrow forms call
// CountedAlloc directly.
void* CountedAllocOrThrow(std::size_t size, std::size_t alignment = 0) {
    if (void* p = CountedAlloc(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

// Every form of the global allocation functions, so that all of them pair malloc with free.
void* operator new(std::size_t size) {
    return CountedAllocOrThrow(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t al) {
    return CountedAllocOrThrow(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
    return CountedAllocOrThrow(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return CountedAlloc(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return CountedAlloc(size, static_cast<std::size_t>(al));
}
// free accepts memory from both malloc and aligned_alloc, and ignores null, so all the delete
// forms can share it and need neither size nor alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;
using NoAllocationTest = RuleFixture;

TEST_F(NoAllocationTest, JudgeTrickWinnerAllocatesNothing) {
    NapoleonRule::SetTRUMP_SUIT(Trump::E_SUIT::HEART);
    NapoleonRule::SetYOROMEKI(true);
    // Tricks of one to five cards, built before the first reading so that their own allocations
    // are not counted. With heart as trump they include the Joker (52), both jacks (23 and 36),
    // the almighty (0) and the yoromeki queen (24).
    const std::vector<std::vector<int32_t>> tricks = {
        {5},
        {5, 12},
        {52, 14, 20},
        {26, 27, 36, 23},
        {4, 12, 14, 0, 48},
        {24, 0, 3, 1, 2},
        {13, 14, 15, 16, 17},
    };
    const long before = g_allocations.load();
    int sum = 0;
    for (int trick = 1; trick <= 10; ++trick) {
        for (const auto& cards : tricks) {
            E_HOW_TO_WIN way = E_HOW_TO_WIN::NUM;
            sum += NapoleonRule::JudgeTrickWinner(trick, cards, way);
            // Both results go into sum, which is checked at the end, so the calls have a visible
            // use.
            sum += static_cast<int>(way);
        }
    }
    // Read before the first EXPECT, as the test library may allocate too.
    const long after = g_allocations.load();
    EXPECT_EQ(after - before, 0);
    EXPECT_GT(sum, 0);
}

// The counterpart to the test above: if the counter were not hooked in, a difference of zero would
// prove nothing.
TEST_F(NoAllocationTest, CounterSeesAllocations) {
    const long before = g_allocations.load();
    auto list = NapoleonRule::GetEnableUseList(Trump::E_SUIT::SPADE, {1, 2, 14});
    EXPECT_GT(g_allocations.load() - before, 0);
    // Spade is asked for, so cards 1 and 2 qualify and 14, a heart, does not.
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
