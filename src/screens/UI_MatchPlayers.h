#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

// The waiting room's rows and buttons: "SafeArea/ReturnButton", the rows
// "SafeArea/Players/Player0".."Player4" (each with "Text"), the start button
// "SafeArea/Players/Start" and the rules text "SafeArea/Panel/Scroll/Content/Text".
class UI_MatchPlayers : public platform::Component {
public:
    static constexpr int32_t PLAYER_ROW_NUMBER = 5;

    void ValidReturnButton(bool bActive);
    void ValidPlayer(int32_t nIndex, bool bActive);
    // The name as the room gave it; it is never read as markup.
    void SetPlayer(int32_t nIndex, const std::string& text);
    // Enabled: white with the decide sound; disabled: the disabled-menu colour, error sound.
    void SetStart(bool bEnable);
    void SetRule(const std::string& text);

    static std::string PlayerPath(int32_t nIndex);

private:
    bool IsRow(int32_t nIndex) const;
};
