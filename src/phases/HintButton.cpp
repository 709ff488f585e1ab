/*
 * Binds a panel button and the H key to one callback for the length of a turn. Open stores the
 * callback and widgets, Ask checks requests from both sources, and Close undoes the binding; the
 * widget pointer doubles as the open flag.
 */
#include "phases/HintButton.h"

#include "phases/GameController.h"
#include "platform/engine/Input.h"
#include "table/UI_Menu.h"
#include "table/UI_MyInfo.h"
#include "table/UIs.h"

void HintButton::Open(UIs& uis, std::function<void()> show) {
    // Drops the previous turn's binding even when the check below then returns early.
    Close();
    if (GameController::IsTutorial() || uis.m_UI_MyInfo == nullptr) {
        return;
    }
    m_pUIs = &uis;
    m_Show = std::move(show);
    UI_MyInfo& panel = *uis.m_UI_MyInfo;
    panel.GetClickHint().RemoveAllListeners();
    // The listener holds a bare this, so Close must remove it before this object dies.
    panel.GetClickHint().AddListener([this] { Ask(); });
    panel.SetHintValid(true);
}

void HintButton::Close() {
    if (m_pUIs == nullptr) {
        return;
    }
    if (UI_MyInfo* panel = m_pUIs->m_UI_MyInfo) {
        panel->SetHintValid(false);
        panel->GetClickHint().RemoveAllListeners();
    }
    m_pUIs = nullptr;
    m_Show = {};
}

void HintButton::Ask() {
    if (m_pUIs == nullptr || !m_Show || m_pUIs->m_UI_MyInfo == nullptr ||
        !m_pUIs->m_UI_MyInfo->IsHintValid()) {
        return;
    }
    const UI_Menu* menu = m_pUIs->m_UI_Menu;
    if (menu != nullptr && menu->node().activeInHierarchy()) {
        return;
    }
    m_Show();
}

void HintButton::Poll() {
    if (m_pUIs != nullptr && platform::Input::KeyDown(platform::Key::H)) {
        Ask();
    }
}
