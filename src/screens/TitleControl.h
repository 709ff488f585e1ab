#pragma once

#include "platform/engine/Task.h"
#include "screens/SceneControl.h"

class UI_Title;
class UI_OK_Button;

// The title: shows the rule cards, loads the sound effects, warns once when the last run was
// killed inside an online match (else fades in from black), then waits for a tap.
class TitleControl : public SceneControl {
public:
    static constexpr const char* ONLINE_KILLED_MESSAGE =
        "他のプレイヤーのご迷惑になりますので、通信対戦を行っているときにアプリを終了させないでくだ"
        "さい。";
    static constexpr float FADE_TIME = 2.0f;
    static constexpr float WARNING_DELAY = 1.5f;

    bool m_bNext = false;
    UI_Title* m_UI_Title = nullptr;
    UI_OK_Button* m_UI_OK_Button = nullptr;

    // The full-screen button: ignored until the opening has finished.
    void ClickScreen();

protected:
    void Start() override;

private:
    platform::Task Opening();
};
