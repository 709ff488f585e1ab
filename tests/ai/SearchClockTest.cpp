#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ai/SearchClock.h"

namespace {

// The cap stops a search once passed and keeps it stopped; with the cap off (headless runs) a
// search is never stopped by the clock, however long it takes.
TEST(SearchClockTest, TheCapStopsASearchUnlessTurnedOff) {
    SearchClock::SetCapEnabled(false);
    SearchClock uncapped(0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(uncapped.Expired("test"));

    SearchClock::SetCapEnabled(true);
    SearchClock capped(0.0);
    SearchClock roomy(3600.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(capped.Expired("test"));
    EXPECT_FALSE(roomy.Expired("test"));
    SearchClock::SetCapEnabled(false);
    EXPECT_TRUE(capped.Expired("test"));  // a search once stopped stays stopped
    SearchClock::SetCapEnabled(true);
}

}  // namespace
