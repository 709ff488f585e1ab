#pragma once

#include "screens/SceneControl.h"

class UI_RuleConfig;
class SD_User;

// The rule configuration screen: the house rules of offline matches and the strength order of
// the changeable ways to win, written to the user record at once and saved when it closes.
class RuleConfigControl : public SceneControl {
public:
    UI_RuleConfig* m_UI_RuleConfig = nullptr;

    void ClickReturn();
    void ClickDefault();
    void ClickLeastDeclare();
    void ClickYoromeki();
    void ClickRequireJoker();
    void ClickUseJoker();
    void ClickUseSame2();
    void ClickDeclareAllPass();
    void ClickChangeStrength();
    void ClickBack();

    // 11 -> 12 -> 13 -> 11.
    static int NextLeastDeclare(int nNumber) { return ((nNumber - 10) % 3) + 11; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static SD_User* User();
    void SyncSaveSettings();
};
