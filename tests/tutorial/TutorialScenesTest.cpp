/*
 * Drives the course selection and result screens through a headless engine, by tapping their
 * buttons or calling their controls directly. Each test opens a scene, acts, steps a frame so that
 * the scene change takes effect, and then checks the active scene together with the tutorial mode.
 * That mode is process-wide and is how the two screens and the table agree on the course, so the
 * fixture clears it before and after each test. Analytics events are diverted into a list for
 * inspection.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match/VariableManager.h"
#include "platform/core/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialResultControl.h"
#include "tutorial/TutorialScenes.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;

// The two tutorial screens with stand-ins for the table and the menu.
class TutorialScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetSink hands back the sink it replaces, which is kept so that TearDown can put it back.
        m_previousSink = platform::Analytics::SetSink(
            [this](const std::string& name, const platform::Analytics::Params& params) {
                m_events.emplace_back(name, params);
            });
        platform::Engine& engine = m_driver.engine();
        TutorialScenes::Register(engine);
        engine.RegisterScene("Main", [](platform::Node& root) { root.AddChild("Table"); });
        engine.RegisterScene("Menu", [](platform::Node& root) { root.AddChild("MenuRoot"); });
        VariableManager::instance().ClearTutorialMode();
    }
    void TearDown() override {
        // The installed sink captures this fixture, so it must be gone before the fixture is
        // destroyed; a later event would otherwise write into a dead m_events.
        platform::Analytics::SetSink(std::move(m_previousSink));
        VariableManager::instance().ClearTutorialMode();
    }

    // Steps frames after the load so that callers can look up and tap the screen's nodes straight
    // away.
    void Open(const char* scene) {
        m_driver.LoadScene(scene);
        m_driver.StepFrames(2);
    }
    const std::string& Scene() { return m_driver.engine().activeSceneName(); }
    std::string Title() {
        auto* text =
            m_driver.GetComponent<platform::Text>("Canvas/UI_TutorialResult/SafeArea/Title");
        return text != nullptr ? text->style.markup : "<none>";
    }

    platform::HeadlessDriver m_driver;
    platform::Analytics::Sink m_previousSink;
    std::vector<std::pair<std::string, platform::Analytics::Params>> m_events;
};

TEST_F(TutorialScenesTest, EachCourseButtonStartsItsCourseOnTheTable) {
    for (int mode = 0; mode < 8; ++mode) {
        Open("Tutorial");
        // Dropping whatever was recorded up to here makes the count of one below apply to the tap
        // alone.
        m_events.clear();
        ASSERT_TRUE(
            m_driver.Tap("Canvas/UI_Tutorial/SafeArea/Buttons/Button" + std::to_string(mode)));
        m_driver.StepFrames(1);
        EXPECT_EQ(Scene(), "Main");
        EXPECT_EQ(static_cast<int>(VariableManager::instance().m_eTutorialMode), mode);
        ASSERT_EQ(m_events.size(), 1u);
        EXPECT_EQ(m_events[0].first, "TutorialControl_ClickTutorial");
        ASSERT_EQ(m_events[0].second.size(), 1u);
        EXPECT_EQ(m_events[0].second[0].first, "mode");
        EXPECT_EQ(std::get<std::string>(m_events[0].second[0].second),
                  NameOf(static_cast<E_MODE>(mode)));
    }
}

TEST_F(TutorialScenesTest, ReturnLeadsToTheMenuAndAnUnknownCourseIsRefused) {
    Open("Tutorial");
    auto* control = m_driver.GetComponent<TutorialControl>("Canvas");
    ASSERT_NE(control, nullptr);
    platform::LogCapture capture;
    // The values 8 and -1 lie just outside the valid 0 to 7. No button carries them, so the
    // control is called directly; a refused call logs an error, leaves the mode unset and sends no
    // event.
    control->ClickTutorial(8);
    control->ClickTutorial(-1);
    EXPECT_TRUE(capture.HasError("8は範囲外"));
    EXPECT_TRUE(capture.HasError("-1は範囲外"));
    EXPECT_FALSE(VariableManager::instance().IsTutorialMode());
    EXPECT_TRUE(m_events.empty());

    ASSERT_TRUE(m_driver.Tap("Canvas/UI_Tutorial/SafeArea/ReturnButton"));
    m_driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
}

TEST_F(TutorialScenesTest, ResultTitlesAndTheWayToTheNextCourse) {
    // Indexed by mode. Each title names the finished course and the one after it, so entry 0
    // announces the course that entry 1 reports as finished; the last entry has no such
    // announcement.
    const std::vector<std::string> titles = {
        "「概要」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「カードの強さ」です",
        "「カードの強さ」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「宣言」です",
        "「宣言」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「副官指定」です",
        "「副官指定」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「カード交換」です",
        "「カード交換」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「テストプレイ」で"
        "す",
        "「テストプレイ」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「セイム２」です",
        "「セイム２」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「Joker」です",
        "「Joker」\nチュートリアルが終了しました",
    };
    const std::string next = "Canvas/UI_TutorialResult/SafeArea/Buttons/NextButton";
    for (int mode = 0; mode < 8; ++mode) {
        VariableManager::instance().m_eTutorialMode = static_cast<E_MODE>(mode);
        Open("TutorialResult");
        EXPECT_EQ(Title(), titles[static_cast<size_t>(mode)]);
        const bool last = mode == 7;
        EXPECT_EQ(m_driver.IsActive(next), !last) << mode;
        if (!last) {
            ASSERT_TRUE(m_driver.Tap(next));
            m_driver.StepFrames(1);
            EXPECT_EQ(Scene(), "Main");
            // Going on advances the shared mode by one before the table opens: finishing course 0
            // starts course 1.
            EXPECT_EQ(static_cast<int>(VariableManager::instance().m_eTutorialMode), mode + 1);
        }
    }
    // The last course: "next" (reached by code, its button is hidden) goes back to the menu.
    auto* control = m_driver.GetComponent<TutorialResultControl>("Canvas");
    // The loop's last pass taps nothing, so the result screen for mode 7 is still open and its
    // control can be found.
    ASSERT_NE(control, nullptr);
    control->ClickNext();
    m_driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
    // Leaving for the menu this way does not reset the mode; it still holds the course just
    // finished.
    EXPECT_EQ(VariableManager::instance().m_eTutorialMode, E_MODE::SPECIAL_JOKER);
}

TEST_F(TutorialScenesTest, ResultOutsideATutorialHasNoTitleAndReturnsToTheMenu) {
    // The capture must exist before the scene opens, since the error is logged while the screen
    // comes up.
    platform::LogCapture capture;
    Open("TutorialResult");
    EXPECT_EQ(Title(), "");
    EXPECT_TRUE(capture.HasError("NUMは範囲外"));
    ASSERT_TRUE(m_driver.Tap("Canvas/UI_TutorialResult/SafeArea/Buttons/NextButton"));
    m_driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_FALSE(VariableManager::instance().IsTutorialMode());
}

}  // namespace
