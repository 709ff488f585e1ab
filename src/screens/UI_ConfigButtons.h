/*
 * Pairs a static caption builder with a setter for each of five settings. The setters pass the
 * built caption to SetLabel, which finds the text by its path, so showing a value changes the
 * caption and not the setting itself.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "save/SD_User.h"

// The labels of the settings buttons (the text elements under "SafeArea/Panel").
class UI_ConfigButtons : public platform::Component {
public:
    // The builders are static, so a caption can be made before any component exists.
    static std::string LabelSE(bool bOn);
    static std::string LabelBGM(int32_t nTrack);
    static std::string LabelShowWinCard(bool bOn);
    static std::string LabelGameSpeed(SD_User::E_GAME_SPEED eSpeed);
    static std::string LabelAILevel(E_AI_LEVEL eLevel);

    void SetSE(bool bOn) { SetLabel("SafeArea/Panel/ChangeSE/Text", LabelSE(bOn)); }
    void SetBGM(int32_t nTrack) { SetLabel("SafeArea/Panel/ChangeBGM/Text", LabelBGM(nTrack)); }
    void SetShowWinCard(bool bOn) {
        SetLabel("SafeArea/Panel/ChangeShowWinCard/Text", LabelShowWinCard(bOn));
    }
    void SetGameSpeed(SD_User::E_GAME_SPEED eSpeed) {
        SetLabel("SafeArea/Panel/ChangeGameSpeed/Text", LabelGameSpeed(eSpeed));
    }
    void SetAILevel(E_AI_LEVEL eLevel) {
        SetLabel("SafeArea/Panel/ChangeAILevel/Text", LabelAILevel(eLevel));
    }

private:
    // The path is relative to this component's node; if no text is found there, nothing changes.
    void SetLabel(const char* path, const std::string& label);
};
