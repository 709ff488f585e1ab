#pragma once

#include <string>

#include "match/VariableManager.h"
#include "platform/engine/Component.h"
#include "screens/SceneControl.h"

namespace platform {
class Node;
class Text;
}  // namespace platform

// The view of the tutorial result screen: the title "SafeArea/Title" and the buttons
// "SafeArea/Buttons/NextButton" and "SafeArea/Buttons/ReturnButton".
class UI_TutorialResult : public platform::Component {
public:
    void SetTitle(const std::string& strTitle);
    void SetNextButton(bool bActive);

    platform::Text* GetTitle() const;
    platform::Node* GetNextButton() const;
};

// The screen after a course ("TutorialResult" scene): which course was finished, the way to
// the next course and back to the menu.
class TutorialResultControl : public SceneControl {
public:
    static constexpr const char* SCENE_NAME = "TutorialResult";

    static void Build(platform::Node& root);

    // The title for a finished course; a value that is no course gives "" and an error line.
    static std::string GetTitle(VariableManager::E_TUTORIAL_MODE eMode);

    void ClickNext();
    void ClickReturn();

    UI_TutorialResult* m_UI_TutorialResult = nullptr;  // non-owning; built with the scene

protected:
    void Start() override;
};
