#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/VariableManager.h"

// The explanations that the phases show during the tutorial courses; their texts belong to the
// tutorial, which sits above the phases.
enum class E_TUTORIAL_EXPLAIN : int32_t {
    SUMMARY_GOAL = 0,
    SUMMARY_TRICK = 1,
    SUMMARY_LEADER = 2,
    SUMMARY_WINLOSE = 3,
    CARD_STRENGTH_TRUMP = 4,
    CARD_STRENGTH_3NAMES = 5,
    CARD_STRENGTH_LEAD_SUIT = 6,
    CARD_STRENGTH_SPECIAL = 7,
    DECLARE = 8,
    DECLARE_OTHER_PLAYER = 9,
    DECLARE_END = 10,
    ADJUTANT = 11,
    ADJUTANT_END = 12,
    SELECT_CARD = 13,
    SELECT_CARD_END = 14,
    TEST_PLAY_DECLARE = 15,
    TEST_PLAY_ADJUTANT = 16,
    TEST_PLAY_SELECT_CARD = 17,
    TEST_PLAY_TRICK1 = 18,
    TEST_PLAY_TRICK6 = 19,
    TEST_PLAY_TRICK10 = 20,
    SPECIAL_SAME2 = 21,
    SPECIAL_SAME2_END = 22,
    SPECIAL_JOKER = 23,
    SPECIAL_JOKER_END = 24,
    NUM = 25,
};

std::string NameOf(E_TUTORIAL_EXPLAIN value);

// What the phases ask of the table's tutorial. The tutorial implements it and installs the
// way to reach it, so the phases never include the tutorial.
class TutorialGuide {
public:
    using E_EXPLAIN = E_TUTORIAL_EXPLAIN;

    virtual ~TutorialGuide() = default;

    virtual int EXPLAIN_COUNT() const = 0;
    virtual void CountUp() = 0;
    // The texts of one explanation in display order.
    virtual std::vector<std::string> Explanation(E_EXPLAIN eID) const = 0;
    // Saves the course's clear flag and leaves the table for the tutorial's result.
    virtual void EndCourse() = 0;

    // The table's tutorial, made on first use by what the tutorial installed; none before.
    static TutorialGuide* Current();
    static void Install(std::function<TutorialGuide*()> reach);

    // The course running now (NUM outside the tutorial).
    static VariableManager::E_TUTORIAL_MODE CurrentCourse() {
        return VariableManager::instance().m_eTutorialMode;
    }
    static bool IsCourse(VariableManager::E_TUTORIAL_MODE eMode) {
        return CurrentCourse() == eMode;
    }
    // The end of the running course (nothing when no tutorial is installed).
    static void FinishCourse();
};
