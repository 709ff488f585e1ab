/*
 * Operates the table's widgets as a group through the pointers held in UIs, passing over those
 * that are null. GetInfo maps a seat index to its info panel, and the calls that address all seats
 * loop over it from 0 to INFO_NUM - 1.
 */
#include "table/UIs.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_Dealing.h"
#include "table/UI_Declare.h"
#include "table/UI_DropCards.h"
#include "table/UI_Explain.h"
#include "table/UI_FieldCards.h"
#include "table/UI_GameResult.h"
#include "table/UI_Input.h"
#include "table/UI_Menu.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OK_Button.h"
#include "table/UI_OtherInfo.h"
#include "table/UI_OtherInfos.h"
#include "table/UI_RestCards.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_ShowAdjutantCard.h"
#include "table/UI_ShowNetworkSettings.h"
#include "table/UI_ShowWinCard.h"
#include "table/UI_TutorialMessage.h"

namespace {

// Takes the common base class, so the widget headers above are needed: a pointer converts to its
// base only when the full type is known.
void SetNodeActive(platform::Component* member, bool bActive) {
    if (member != nullptr) {
        member->node().SetActive(bActive);
    }
}

}  // namespace

void UIs::ActivateAll(bool bActive) {
    SetNodeActive(m_UI_Dealing, bActive);
    SetNodeActive(m_UI_RestCards, bActive);
    SetNodeActive(m_UI_DropCards, bActive);
    SetNodeActive(m_UI_Input, bActive);
    SetNodeActive(m_UI_FieldCards, bActive);
    SetNodeActive(m_UI_MyInfo, bActive);
    SetNodeActive(m_UI_OtherInfos, bActive);
    SetNodeActive(m_UI_Explain, bActive);
    SetNodeActive(m_UI_Declare, bActive);
    SetNodeActive(m_UI_SelectAdjutantCard, bActive);
    SetNodeActive(m_UI_OK_Button, bActive);
    SetNodeActive(m_UI_CenterInfo, bActive);
    SetNodeActive(m_UI_Menu, bActive);
    SetNodeActive(m_UI_ShowAdjutantCard, bActive);
    SetNodeActive(m_UI_GameResult, bActive);
    SetNodeActive(m_UI_TutorialMessage, bActive);
    SetNodeActive(m_UI_ShowNetworkSettings, bActive);
    SetNodeActive(m_UI_ShowWinCard, bActive);
}

// Index 0 is the user's own panel; the others are stored from zero in m_UI_OtherInfos, so seat 1
// reads entry 0 and seat 3 entry 2. Null comes back with an error line for an index out of range,
// but silently when m_UI_OtherInfos is not set, so callers have to test the result.
UI_InfoBase* UIs::GetInfo(int32_t nIndex) const {
    if (nIndex == 0) {
        return m_UI_MyInfo;
    }
    if (nIndex >= 1 && nIndex < INFO_NUM) {
        return m_UI_OtherInfos != nullptr ? m_UI_OtherInfos->GetOtherInfo(nIndex - 1) : nullptr;
    }
    platform::Log::Error(std::to_string(nIndex) + "は不正");
    return nullptr;
}

void UIs::DeactiveAllInfoDeclare() {
    for (int32_t i = 0; i < INFO_NUM; ++i) {
        if (UI_InfoBase* info = GetInfo(i)) {
            info->SetDeclare(false, "");
        }
    }
}

void UIs::SetAllInfoBaseColor(platform::Color color) {
    for (int32_t i = 0; i < INFO_NUM; ++i) {
        if (UI_InfoBase* info = GetInfo(i)) {
            info->SetBaseColor(color);
        }
    }
}

void UIs::ResetAllTimeRate() {
    for (int32_t i = 0; i < INFO_NUM; ++i) {
        if (UI_InfoBase* info = GetInfo(i)) {
            info->SetTimeRate(0.0f);
        }
    }
    // These two windows have time gauges of their own outside the seat panels, so the loop does
    // not reach them.
    if (m_UI_Declare != nullptr) {
        m_UI_Declare->SetTimeRate(0.0f);
    }
    if (m_UI_SelectAdjutantCard != nullptr) {
        m_UI_SelectAdjutantCard->SetTimeRate(0.0f);
    }
}
