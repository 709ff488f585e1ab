#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/singleton/SingletonMono.h"
#include "match/VariableManager.h"

// The explanations of the tutorial courses and the counter with which the table's phases pace
// them. One lives in each table scene, so every course starts counting from zero.
class TutorialManager : public SingletonMono<TutorialManager> {
public:
    enum class E_EXPLAIN : int32_t {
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

    int EXPLAIN_COUNT() const { return m_nExplainCount; }
    void CountUp() { ++m_nExplainCount; }

    // The texts of one explanation in display order (a new list); an id outside the table
    // writes an error line and gives an empty list.
    static std::vector<std::string> GetTutorialMessage(E_EXPLAIN eID);

    // The course running now (NUM outside the tutorial).
    static VariableManager::E_TUTORIAL_MODE CurrentCourse();
    static bool IsCourse(VariableManager::E_TUTORIAL_MODE eMode) {
        return CurrentCourse() == eMode;
    }

    // The end of a course: its clear flag is saved (only when it was not set yet) and the
    // tutorial result screen is loaded.
    static void FinishCourse();

    int m_nExplainCount = 0;
};

std::string NameOf(TutorialManager::E_EXPLAIN value);
