/*
 * Pins down how a phase value remembers its predecessor, signals a change and judges transitions.
 * A write moves the current value to the previous one, raises a flag that FIRST() hands out once,
 * and calls OnChange with both values. The transition checks are static, work on a list of pairs
 * and log an error when they refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/utility/Phase.h"
#include "platform/core/Log.h"

namespace {

enum class E_PAGE : int32_t { TOP = 0, CREATE = 1, JOIN = 2, NUM = 3 };

// Gives the enumerators the names that appear in the expected transition errors below; Phase<int>
// shows the plain number instead.
std::string NameOf(E_PAGE e) {
    switch (e) {
        case E_PAGE::TOP:
            return "TOP";
        case E_PAGE::CREATE:
            return "CREATE";
        case E_PAGE::JOIN:
            return "JOIN";
        case E_PAGE::NUM:
            return "NUM";
    }
    return "?";
}

using PagePhase = Phase<E_PAGE>;

TEST(Phase, ConstructionAndReads) {
    PagePhase phase(E_PAGE::NUM);
    EXPECT_EQ(phase.CURRENT(), E_PAGE::NUM);
    EXPECT_EQ(phase.PREVIOUS(), E_PAGE::NUM);
    // Construction is not a write, so the flag starts lowered.
    EXPECT_FALSE(phase.FIRST());

    PagePhase both(E_PAGE::JOIN, E_PAGE::TOP);
    EXPECT_EQ(both.CURRENT(), E_PAGE::JOIN);
    EXPECT_EQ(both.PREVIOUS(), E_PAGE::TOP);
    EXPECT_FALSE(both.FIRST());
}

TEST(Phase, EveryWriteRaisesFirstOnceAndCallsOnChange) {
    PagePhase phase(E_PAGE::TOP);
    std::vector<std::pair<E_PAGE, E_PAGE>> calls;
    phase.OnChange = [&](E_PAGE before, E_PAGE after) { calls.emplace_back(before, after); };

    phase.SetCURRENT(E_PAGE::CREATE);
    EXPECT_EQ(phase.PREVIOUS(), E_PAGE::TOP);
    EXPECT_EQ(phase.CURRENT(), E_PAGE::CREATE);
    EXPECT_TRUE(phase.FIRST());
    // Reading FIRST() lowers the flag, so the order of these two expectations matters.
    EXPECT_FALSE(phase.FIRST());

    // Writing the value already held still counts as a change: PREVIOUS becomes CREATE and
    // OnChange runs. Two writes without a read in between still give a single true from FIRST().
    phase.SetCURRENT(E_PAGE::CREATE);
    phase.SetCURRENT(E_PAGE::CREATE);
    EXPECT_EQ(phase.PREVIOUS(), E_PAGE::CREATE);
    EXPECT_TRUE(phase.FIRST());
    EXPECT_FALSE(phase.FIRST());

    const std::vector<std::pair<E_PAGE, E_PAGE>> expected = {
        {E_PAGE::TOP, E_PAGE::CREATE},
        {E_PAGE::CREATE, E_PAGE::CREATE},
        {E_PAGE::CREATE, E_PAGE::CREATE},
    };
    EXPECT_EQ(calls, expected);
}

// OnChange is left unset here, and a write must still work.
TEST(Phase, WriteWithoutCallback) {
    Phase<int> counter(1);
    counter.SetCURRENT(2);
    EXPECT_EQ(counter.CURRENT(), 2);
    EXPECT_EQ(counter.PREVIOUS(), 1);
}

TEST(Phase, CheckTransitions) {
    const std::vector<PagePhase::Transition> allowed = {
        {E_PAGE::TOP, E_PAGE::CREATE},
        {E_PAGE::TOP, E_PAGE::JOIN},
    };
    platform::LogCapture capture;
    EXPECT_TRUE(PagePhase::CheckTransition(E_PAGE::TOP, E_PAGE::JOIN, allowed));
    EXPECT_TRUE(capture.Errors().empty());
    // Pairs have a direction: TOP to JOIN is listed, JOIN to TOP is not.
    EXPECT_FALSE(PagePhase::CheckTransition(E_PAGE::JOIN, E_PAGE::TOP, allowed));
    EXPECT_TRUE(capture.HasError("JOINからTOPへ遷移するのはおかしい"));
    // An empty list allows nothing, not even staying on the same value.
    EXPECT_FALSE(PagePhase::CheckTransition(E_PAGE::TOP, E_PAGE::TOP, {}));

    // Drops the errors of the refused transitions above, so that the emptiness check below sees
    // only its own call.
    capture.Clear();
    const std::vector<PagePhase::Transition> forbidden = {{E_PAGE::CREATE, E_PAGE::JOIN}};
    EXPECT_TRUE(PagePhase::CheckNotTransition(E_PAGE::JOIN, E_PAGE::CREATE, forbidden));
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_FALSE(PagePhase::CheckNotTransition(E_PAGE::CREATE, E_PAGE::JOIN, forbidden));
    EXPECT_TRUE(capture.HasError("CREATEからJOINへ遷移するのはおかしい"));

    EXPECT_FALSE(Phase<int>::CheckTransition(3, 4, {{4, 3}}));
    EXPECT_TRUE(capture.HasError("3から4へ遷移するのはおかしい"));
}

}  // namespace
