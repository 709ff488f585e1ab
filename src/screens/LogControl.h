#pragma once

#include <string>

#include "screens/SceneControl.h"

class SD_GameLog;
namespace platform {
class Text;
}

// The statistics screen: one scrolling text built once from the game log record.
class LogControl : public SceneControl {
public:
    platform::Text* m_Text = nullptr;

    void ClickReturn();

    static std::string BuildText(const SD_GameLog& log);
    // "p2": the value times 100 with two decimals and a percent sign; "f2": two decimals.
    static std::string FormatPercent(float value);
    static std::string FormatFixed(float value);

protected:
    void Start() override;
};
