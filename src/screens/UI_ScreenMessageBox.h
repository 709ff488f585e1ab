#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The screens' message box with Yes and No buttons; while shown it covers the screen so that
// nothing beneath takes a tap. A click on either button hides it, then raises its event.
//
// Children: "SafeArea/Panel", "SafeArea/Panel/Text", "SafeArea/Panel/Panel/Yes" and
// "SafeArea/Panel/Panel/No".
class UI_ScreenMessageBox : public platform::Component {
public:
    // Fills `node` (a child of the scene's canvas) with the box; it starts hidden.
    static UI_ScreenMessageBox& Build(platform::Node& node);

    void SetMessage(const std::string& strMessage);
    void SetButton(bool bYes, bool bNo);
    void Show() { node().SetActive(true); }
    void Hide() { node().SetActive(false); }
    bool IsShown() const { return node().activeSelf(); }
    platform::Event0& GetClickYesEvent() { return m_onYes; }
    platform::Event0& GetClickNoEvent() { return m_onNo; }

    platform::Text* m_pText = nullptr;
    platform::Button* m_pYes = nullptr;
    platform::Button* m_pNo = nullptr;

private:
    platform::Event0 m_onYes;
    platform::Event0 m_onNo;
};
