#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/singleton/SingletonMono.h"
#include "match/VariableManager.h"
#include "phases/TutorialGuide.h"

// The explanations of the tutorial courses and the counter with which the table's phases pace
// them. One lives in each table scene, so every course starts counting from zero.
class TutorialManager : public SingletonMono<TutorialManager>, public TutorialGuide {
public:
    using E_EXPLAIN = E_TUTORIAL_EXPLAIN;

    int EXPLAIN_COUNT() const override { return m_nExplainCount; }
    void CountUp() override { ++m_nExplainCount; }
    std::vector<std::string> Explanation(E_EXPLAIN eID) const override {
        return GetTutorialMessage(eID);
    }
    void EndCourse() override { FinishCourse(); }
    // Lets the phases reach the tutorial of each table scene.
    static void InstallGuide();

    // The texts of one explanation in display order (a new list); an id outside the table
    // writes an error line and gives an empty list.
    static std::vector<std::string> GetTutorialMessage(E_EXPLAIN eID);

    // The end of a course: its clear flag is saved (only when it was not set yet) and the
    // tutorial result screen is loaded.
    static void FinishCourse();

    int m_nExplainCount = 0;
};
