#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// A message box with Yes and No buttons (the table's redeal notice and discard confirmation;
// the title and lobby scenes place one too). It covers only its box: during the card exchange
// the hand below stays tappable while the box asks for confirmation. A lone button is centred.
//
// Children: "SafeArea/Panel" (the box), "SafeArea/Panel/Text", "SafeArea/Panel/Panel/Yes" and
// "SafeArea/Panel/Panel/No".
class UI_OK_Button : public platform::Component {
public:
    // The box's anchored y (bottom edge above the screen's bottom): normal and above the hand.
    static constexpr float DEFAULT_POSITION_Y = 420.0f;
    static constexpr float HIGH_POSITION_Y = 585.0f;

    static void Build(platform::Node& node);

    void SetMessage(const std::string& strMessage);
    void SetButton(bool bYes, bool bNo);
    void SetHighPosition();
    platform::Event0& GetClickYesEvent();
    platform::Event0& GetClickNoEvent();

    platform::Node* GetPanel() const { return m_pPanel; }
    platform::Text* GetText() const { return m_pText; }
    platform::Button* GetYesButton() const { return m_pYes; }
    platform::Button* GetNoButton() const { return m_pNo; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();

    platform::Node* m_pPanel = nullptr;
    platform::Text* m_pText = nullptr;
    platform::Button* m_pYes = nullptr;
    platform::Button* m_pNo = nullptr;
    platform::Event0 m_emptyYes;  // handed out when the scene lacks a button
    platform::Event0 m_emptyNo;
};
