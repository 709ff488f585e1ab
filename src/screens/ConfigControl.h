#pragma once

#include "screens/SceneControl.h"

class UI_ConfigButtons;
class UI_ChangeName;
class SD_User;

// The settings screen: sound effects, music track, winning-card display, game speed, the level
// of the computer players and the player name, written to the user record at once and saved
// when the screen closes.
class ConfigControl : public SceneControl {
public:
    UI_ConfigButtons* m_UI_ConfigButtons = nullptr;
    UI_ChangeName* m_UI_ChangeName = nullptr;

    void ClickReturn();
    void ClickChangeSE();
    void ClickChangeBGM();
    void ClickChangeShowWinCard();
    void ClickChangeGameSpeed();
    // ふつう <-> つよい.
    void ClickChangeAILevel();
    void ClickChangeName();
    // The dialog's confirm (true) or cancel (false).
    void ClickChangeNameButton(bool bChange);

    // -1 -> 0 -> 1 -> 2 -> -1.
    static int NextTrack(int nTrack) { return nTrack >= 2 ? -1 : (nTrack < -1 ? 0 : nTrack + 1); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static SD_User* User();
    void Refresh();
};
