#pragma once

#include <string>

#include "platform/engine/Component.h"

// The result view: "SafeArea/Panel/WinTeam" (caption), "SafeArea/Panel/WinMember" (winners),
// "SafeArea/Panel/NapoleonForce" and "SafeArea/Panel/AlliedForce" (details), the menu button
// "SafeArea/Panel/Button" and "SafeArea/Panel/ShareButton". "SafeArea/Panel" hangs from the
// top of the screen, so local y values count downwards from its top edge.
class UI_Result : public platform::Component {
public:
    static constexpr float WIN_MEMBER_HEIGHT = 370.0f;
    static constexpr float NAPOLEON_FORCE_Y = -520.0f;
    static constexpr float ALLIED_FORCE_Y = -640.0f;
    static constexpr float SHARE_BUTTON_Y = -780.0f;

    // The caption is blue when the named winning team is the user's, red otherwise.
    void SetWinTeam(bool bNapoleonWin, bool bPlayerInNapoleonForce);
    void SetWinMemberText(const std::string& text) { SetText("WinMember", text); }
    void SetNapoleonForceText(const std::string& text) { SetText("NapoleonForce", text); }
    void SetAlliedForceText(const std::string& text) { SetText("AlliedForce", text); }
    void Clear();
    // Fits the winners box to nMember lines and moves what lies below it.
    void SetMemberNumber(int nMember);
    // The menu button is interactable and the share button shown exactly when bValid.
    void ValidButton(bool bValid);

private:
    void SetText(const std::string& child, const std::string& text);
    platform::Node* Child(const std::string& child) const;
};
