/*
 * Holds one process-wide function through which the phases reach the tutorial, and turns
 * explanation ids into text. Current asks that function anew each time and keeps no result, so
 * callers must be ready for null.
 */
#include "phases/TutorialGuide.h"

namespace {

// Made on first use, so Install works even during static initialisation.
std::function<TutorialGuide*()>& Reach() {
    static std::function<TutorialGuide*()> reach;
    return reach;
}

}  // namespace

TutorialGuide* TutorialGuide::Current() {
    return Reach() ? Reach()() : nullptr;
}

void TutorialGuide::Install(std::function<TutorialGuide*()> reach) {
    Reach() = std::move(reach);
}

void TutorialGuide::FinishCourse() {
    if (TutorialGuide* guide = Current()) {
        guide->EndCourse();
    }
}

std::string NameOf(E_TUTORIAL_EXPLAIN value) {
    static const char* const kNames[] = {
        "SUMMARY_GOAL",
        "SUMMARY_TRICK",
        "SUMMARY_LEADER",
        "SUMMARY_WINLOSE",
        "CARD_STRENGTH_TRUMP",
        "CARD_STRENGTH_3NAMES",
        "CARD_STRENGTH_LEAD_SUIT",
        "CARD_STRENGTH_SPECIAL",
        "DECLARE",
        "DECLARE_OTHER_PLAYER",
        "DECLARE_END",
        "ADJUTANT",
        "ADJUTANT_END",
        "SELECT_CARD",
        "SELECT_CARD_END",
        "TEST_PLAY_DECLARE",
        "TEST_PLAY_ADJUTANT",
        "TEST_PLAY_SELECT_CARD",
        "TEST_PLAY_TRICK1",
        "TEST_PLAY_TRICK6",
        "TEST_PLAY_TRICK10",
        "SPECIAL_SAME2",
        "SPECIAL_SAME2_END",
        "SPECIAL_JOKER",
        "SPECIAL_JOKER_END",
        "NUM",
    };
    const auto index = static_cast<int32_t>(value);
    // The table must follow the enum's order. NUM (25) still has an entry; 26 or -1 comes back as
    // the number's text.
    if (index < 0 || index > static_cast<int32_t>(E_TUTORIAL_EXPLAIN::NUM)) {
        return std::to_string(index);
    }
    return kNames[index];
}
