/*
 * Builds the course list and starts the chosen course. Build makes one button per course value,
 * and each click comes back to the controller on the canvas with that value. ClickTutorial passes
 * the course on through the shared VariableManager and loads the table scene, which takes no
 * argument of its own.
 */
#include "tutorial/TutorialControl.h"

#include <string>

#include "framework/ui/Utility.h"
#include "match/VariableManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "services/AnalyticsUtility.h"
#include "tutorial/TutorialSceneLayout.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;
using Layout = TutorialSceneLayout;

constexpr int32_t kCourseNum = static_cast<int32_t>(E_MODE::NUM);

// The course names as the result titles use them, in course order.
const char* CourseLabel(int32_t nMode) {
    // Indexed by course value. A course added to the enum without a label here still compiles, but
    // leaves a null pointer at its index.
    static constexpr const char* kLabels[kCourseNum] = {
        "概要",       "カードの強さ", "宣言",     "副官指定",
        "カード交換", "テストプレイ", "セイム２", "Joker",
    };
    return kLabels[nMode];
}

constexpr float kButtonWidth = 400.0f;
constexpr float kButtonHeight = 70.0f;
constexpr float kButtonTop = 270.0f;
constexpr float kButtonSpan = 86.0f;

}  // namespace

void TutorialControl::Build(platform::Node& root) {
    platform::Node& canvas = Layout::Canvas(root);
    auto& control = canvas.AddComponent<TutorialControl>();
    platform::Node& safe = Layout::WidgetRoot(canvas, "UI_Tutorial");
    Layout::AddText(safe, "Title", "チュートリアル", {500.0f, 80.0f}, {0.0f, 410.0f}, 40.0f,
                    Layout::WHITE);
    platform::Node& buttons = safe.AddChild("Buttons");
    buttons.rect().Stretch();
    for (int32_t i = 0; i < kCourseNum; ++i) {
        // Rows run downwards: course 0 is at y = 270 and course 7 at 270 - 86 * 7 = -332, with a
        // gap of 86 - 70 = 16 between buttons.
        const platform::Vector2 position{0.0f, kButtonTop - kButtonSpan * static_cast<float>(i)};
        // The index is captured by value because the loop variable is gone by the time of a click.
        Layout::AddButton(buttons, "Button" + std::to_string(i), CourseLabel(i),
                          {kButtonWidth, kButtonHeight}, position,
                          [&control, i] { control.ClickTutorial(i); });
    }
    Layout::AddButton(safe, "ReturnButton", "戻る", {240.0f, 70.0f}, {0.0f, -410.0f},
                      [&control] { control.ClickReturn(); });
}

void TutorialControl::ClickTutorial(int32_t nMode) {
    if (nMode < 0 || nMode >= kCourseNum) {
        platform::Log::Error(std::to_string(nMode) + "は範囲外");
        return;
    }
    const auto eMode = static_cast<E_MODE>(nMode);
    // Stored before the scene is loaded, so that the table finds the new course and not the
    // previous one.
    VariableManager::instance().m_eTutorialMode = eMode;
    Utility::LoadScene("Main");
    AnalyticsUtility::CustomEvent(ANALYTICS_EVENT, "mode", NameOf(eMode));
}

void TutorialControl::ClickReturn() {
    Utility::LoadScene("Menu");
}
