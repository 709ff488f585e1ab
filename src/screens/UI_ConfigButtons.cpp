/*
 * Turns setting values into button captions with size and colour markup and writes them to text
 * elements below the component's node. The caption builders depend on their argument alone, and
 * SetLabel does the writing.
 */
#include "screens/UI_ConfigButtons.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace {

// Both words stay visible and the one not in force is greyed.
std::string OnOff(const std::string& head, bool bOn) {
    return head + (bOn ? " <size=40>ON/<color=grey>OFF</color></size>"
                       : " <size=40><color=grey>ON</color>/OFF</size>");
}

}  // namespace

std::string UI_ConfigButtons::LabelSE(bool bOn) {
    return OnOff("SE", bOn);
}

std::string UI_ConfigButtons::LabelBGM(int32_t nTrack) {
    // Tracks count from 0 but are shown from 1: 0 gives "No.1" and 2 gives "No.3", while -1 or 3
    // reads as OFF.
    if (nTrack >= 0 && nTrack <= 2) {
        return "BGM <size=40>No." + std::to_string(nTrack + 1) + "</size>";
    }
    return "BGM <size=40>OFF</size>";
}

std::string UI_ConfigButtons::LabelShowWinCard(bool bOn) {
    return OnOff("勝ち予想", bOn);
}

std::string UI_ConfigButtons::LabelGameSpeed(SD_User::E_GAME_SPEED eSpeed) {
    switch (eSpeed) {
        case SD_User::E_GAME_SPEED::Fast:
            return "ゲーム速度 <size=40>速い</size>";
        case SD_User::E_GAME_SPEED::Normal:
            return "ゲーム速度 <size=40>普通</size>";
        default:
            // An unknown speed is logged and yields an empty caption, which blanks the button if
            // it is set.
            platform::Log::Error(NameOf(eSpeed) + "は無効");
            return "";
    }
}

// Any level other than STRONG is shown as the ordinary one.
std::string UI_ConfigButtons::LabelAILevel(E_AI_LEVEL eLevel) {
    // Both choices are shown, the chosen one in ink, as on the on/off buttons.
    return eLevel == E_AI_LEVEL::STRONG
               ? "CPUの強さ <size=40><color=grey>ふつう</color>/つよい</size>"
               : "CPUの強さ <size=40>ふつう/<color=grey>つよい</color></size>";
}

void UI_ConfigButtons::SetLabel(const char* path, const std::string& label) {
    if (platform::Node* child = node().Find(path)) {
        if (auto* text = child->GetComponent<platform::Text>()) {
            text->SetText(label);
        }
    }
}
