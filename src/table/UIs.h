#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"

class UI_Dealing;
class UI_RestCards;
class UI_DropCards;
class UI_Input;
class UI_FieldCards;
class UI_MyInfo;
class UI_OtherInfos;
class UI_Explain;
class UI_Declare;
class UI_SelectAdjutantCard;
class UI_OK_Button;
class UI_CenterInfo;
class UI_Menu;
class UI_ShowAdjutantCard;
class UI_GameResult;
class UI_TutorialMessage;
class UI_ShowNetworkSettings;
class UI_ShowWinCard;
class UI_InfoBase;

// The bundle of table widgets that the match phases drive. Every member is a non-owning
// pointer to a component of the table scene, wired by the scene builder.
class UIs : public platform::Component {
public:
    static constexpr int32_t INFO_NUM = 5;

    UI_Dealing* m_UI_Dealing = nullptr;
    UI_RestCards* m_UI_RestCards = nullptr;
    UI_DropCards* m_UI_DropCards = nullptr;
    UI_Input* m_UI_Input = nullptr;
    UI_FieldCards* m_UI_FieldCards = nullptr;
    UI_MyInfo* m_UI_MyInfo = nullptr;
    UI_OtherInfos* m_UI_OtherInfos = nullptr;
    UI_Explain* m_UI_Explain = nullptr;
    UI_Declare* m_UI_Declare = nullptr;
    UI_SelectAdjutantCard* m_UI_SelectAdjutantCard = nullptr;
    UI_OK_Button* m_UI_OK_Button = nullptr;
    UI_CenterInfo* m_UI_CenterInfo = nullptr;
    UI_Menu* m_UI_Menu = nullptr;
    UI_ShowAdjutantCard* m_UI_ShowAdjutantCard = nullptr;
    UI_GameResult* m_UI_GameResult = nullptr;
    UI_TutorialMessage* m_UI_TutorialMessage = nullptr;
    UI_ShowNetworkSettings* m_UI_ShowNetworkSettings = nullptr;
    UI_ShowWinCard* m_UI_ShowWinCard = nullptr;

    // Sets the active flag of every member's node, in member order (members not wired are
    // skipped).
    void ActivateAll(bool bActive);
    // The seat panel of a display position (0 the user); none, with an error line, outside 0..4.
    UI_InfoBase* GetInfo(int32_t nIndex) const;
    void DeactiveAllInfoDeclare();
    void SetAllInfoBaseColor(platform::Color color);
    void ResetAllTimeRate();
};
