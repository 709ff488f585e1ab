/*
 * Shows which tutorial course has just ended and leads on to the next course or back to the menu.
 * Build puts the control on the canvas and the view on the widget root below it; Start then fills
 * the view from the course stored in VariableManager. That stored mode is the only state the
 * clicks and the title share, and it carries the course across scene loads.
 */
#include "tutorial/TutorialResultControl.h"

#include "framework/ui/Utility.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialSceneLayout.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;
using Layout = TutorialSceneLayout;

// Both paths start at the node that carries the view and must match the names given in Build: when
// a lookup finds nothing, the setters do nothing and report nothing.
constexpr const char* kTitlePath = "SafeArea/Title";
constexpr const char* kNextPath = "SafeArea/Buttons/NextButton";

}  // namespace

void UI_TutorialResult::SetTitle(const std::string& strTitle) {
    if (platform::Text* title = GetTitle()) {
        title->SetText(strTitle);
    }
}

void UI_TutorialResult::SetNextButton(bool bActive) {
    if (platform::Node* next = GetNextButton()) {
        next->SetActive(bActive);
    }
}

platform::Text* UI_TutorialResult::GetTitle() const {
    platform::Node* title = node().Find(kTitlePath);
    return title != nullptr ? title->GetComponent<platform::Text>() : nullptr;
}

platform::Node* UI_TutorialResult::GetNextButton() const {
    return node().Find(kNextPath);
}

void TutorialResultControl::Build(platform::Node& root) {
    platform::Node& canvas = Layout::Canvas(root);
    auto& control = canvas.AddComponent<TutorialResultControl>();
    platform::Node& safe = Layout::WidgetRoot(canvas, "UI_TutorialResult");
    // The view sits on the parent of the safe area, because its paths begin with "SafeArea/".
    control.m_UI_TutorialResult = &safe.parent()->AddComponent<UI_TutorialResult>();
    Layout::AddText(safe, "Title", "", {500.0f, 420.0f}, {0.0f, 160.0f}, 34.0f, Layout::WHITE);
    platform::Node& buttons = safe.AddChild("Buttons");
    buttons.rect().Stretch();
    // The handlers keep a reference to the control, which therefore has to live as long as the
    // buttons; it sits on the canvas above them.
    Layout::AddButton(buttons, "NextButton", "次へ", {360.0f, 80.0f}, {0.0f, -180.0f},
                      [&control] { control.ClickNext(); });
    Layout::AddButton(buttons, "ReturnButton", "メニューへ", {360.0f, 80.0f}, {0.0f, -290.0f},
                      [&control] { control.ClickReturn(); });
}

std::string TutorialResultControl::GetTitle(E_MODE eMode) {
    switch (eMode) {
        case E_MODE::SUMMARY:
            return "「概要」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「カードの強さ"
                   "」です";
        case E_MODE::CARD_STRENGTH:
            return "「カードの強さ」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「宣言"
                   "」です";
        case E_MODE::DECLARE:
            return "「宣言」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「副官指定」で"
                   "す";
        case E_MODE::ADJUTANT:
            return "「副官指定」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「カード交"
                   "換」です";
        case E_MODE::SELECT_CARD:
            return "「カード交換」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「テスト"
                   "プレイ」です";
        case E_MODE::TEST_PLAY:
            return "「テストプレイ」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「セイ"
                   "ム２」です";
        case E_MODE::SPECIAL_SAME2:
            return "「セイム２」\nチュートリアルが終了しました\n\n次のチュートリアルは\n「Joker」で"
                   "す";
        case E_MODE::SPECIAL_JOKER:
            return "「Joker」\nチュートリアルが終了しました";
        case E_MODE::NUM:
            // Leaves the switch instead of returning, so NUM and values outside the enum end at
            // the same error line.
            break;
    }
    platform::Log::Error(NameOf(eMode) + "は範囲外");
    return "";
}

void TutorialResultControl::Start() {
    const E_MODE eMode = VariableManager::instance().m_eTutorialMode;
    if (m_UI_TutorialResult == nullptr) {
        return;
    }
    // The title for this course names no successor, so there is nothing for the button to lead to.
    if (eMode == E_MODE::SPECIAL_JOKER) {
        m_UI_TutorialResult->SetNextButton(false);
    }
    m_UI_TutorialResult->SetTitle(GetTitle(eMode));
}

void TutorialResultControl::ClickNext() {
    VariableManager& vm = VariableManager::instance();
    const auto nMode = static_cast<int32_t>(vm.m_eTutorialMode);
    // Tested on the raw number before the step: LAST itself and anything outside the range go to
    // the menu, so the addition below can reach LAST but not pass it.
    if (nMode < 0 || nMode >= static_cast<int32_t>(E_MODE::LAST)) {
        ClickReturn();
        return;
    }
    // Stored before the load, so that the next scene finds the new course; mode 0 becomes 1.
    vm.m_eTutorialMode = static_cast<E_MODE>(nMode + 1);
    Utility::LoadScene("Main");
}

void TutorialResultControl::ClickReturn() {
    Utility::LoadScene("Menu");
}
