#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Text;
}

// The lobby's panels: "SafeArea/Title", "SafeArea/ReturnButton", "SafeArea/TopMenu" (its four
// buttons), "SafeArea/Find" with "SafeArea/Find/InputField", "SafeArea/Join" with its message
// "SafeArea/Join/Panel/Text", the no-room note "SafeArea/Join/None" and the room buttons
// "SafeArea/Join/Buttons/Room0".."Room4" (each with "Name" and "Number"), "SafeArea/Create" with
// "SafeArea/Create/InputField", "SafeArea/Help" with its text, and "SafeArea/WaitingMessage".
class UI_MatchingSelect : public platform::Component {
public:
    static constexpr int32_t ROOM_BUTTON_NUMBER = 5;

    // The waiting message pulses while it is shown.
    platform::Text* m_textTap = nullptr;

    void InvaidAll(bool bExceptWaitingMessage);
    void ValidTitle(bool bActive, const std::string& strTitle);
    void ValidWaitingMessage(bool bActive, const std::string& strMessage);
    void ValidReturnButton(bool bActive) { Show("SafeArea/ReturnButton", bActive); }
    void ValidTopMenuButtons(bool bActive) { Show("SafeArea/TopMenu", bActive); }
    void ValidJoin(bool bActive) { Show("SafeArea/Join", bActive); }
    void ValidJoinNone(bool bActive) { Show("SafeArea/Join/None", bActive); }
    void ValidCreate(bool bActive) { Show("SafeArea/Create", bActive); }
    void ValidHelp(bool bActive) { Show("SafeArea/Help", bActive); }
    void ValidFind(bool bActive) { Show("SafeArea/Find", bActive); }

    std::string GetFindRoomName() const { return InputText("SafeArea/Find/InputField"); }
    void SetFindRoomName(const std::string& name) { SetInput("SafeArea/Find/InputField", name); }
    std::string GetCreateRoomName() const { return InputText("SafeArea/Create/InputField"); }
    void SetCreateRoomName(const std::string& name) {
        SetInput("SafeArea/Create/InputField", name);
    }

    // Room buttons whose index is below nNumber are shown, the others hidden.
    void ValidJoinButton(int32_t nNumber);
    void SetJoinPanel(const std::string& text);
    // The room's name as it was given (never read as markup) and its count with "/5".
    void SetJoinButton(int32_t nIndex, const std::string& strText, int32_t nNumber);
    void SetHelp(const std::string& text);

    static std::string RoomButtonPath(int32_t nIndex);

protected:
    void Update() override;
    bool IdleThisFrame() const override;

private:
    void Show(const std::string& path, bool bActive);
    void SetTextAt(const std::string& path, const std::string& text);
    std::string InputText(const char* path) const;
    void SetInput(const char* path, const std::string& text);
};
