#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ai/SearchClock.h"

namespace {

// The cap stops a search once passed and keeps it stopped; with the cap off (headless runs) a
// search is never stopped by the clock, however long it takes.
TEST(SearchClockTest, TheCapStopsASearchUnlessTurnedOff) {
    {
        const SearchCapOff headless;
        SearchClock uncapped(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_FALSE(uncapped.Expired("test"));
    }
    ASSERT_TRUE(SearchClock::CapEnabled());  // the guard gives the cap back

    SearchClock capped(0.0);
    SearchClock roomy(3600.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(capped.Expired("test"));
    EXPECT_FALSE(roomy.Expired("test"));
    const SearchCapOff headless;
    EXPECT_TRUE(capped.Expired("test"));  // a search once stopped stays stopped
}

}  // namespace
