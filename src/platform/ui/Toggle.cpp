/*
 * Switches a toggle on and off, shows its state through the checkmark, and lets a group keep at
 * most one member on as toggles are switched. Clicks and keyboard submits both go through Flip and
 * then Set, which updates the state before telling the group and the listeners. Toggle and group
 * hold plain pointers to each other, and each clears the other's link when destroyed.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/engine/Node.h"

namespace platform {

void Toggle::Awake() {
    Selectable::Awake();
    ShowCheckmark();
}

void Toggle::OnDestroy() {
    SetGroup(nullptr);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (m_pGroup == group) {
        return;
    }
    if (m_pGroup != nullptr) {
        m_pGroup->Unregister(*this);
    }
    m_pGroup = group;
    if (m_pGroup != nullptr) {
        m_pGroup->Register(*this);
        // A toggle that joins while on switches the other members off.
        if (m_bIsOn) {
            m_pGroup->TurnedOn(*this);
        }
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (m_bIsOn == on) {
        ShowCheckmark();
        return;
    }
    // Only the notifying path is refused here; SetIsOnWithoutNotify can still leave the group
    // empty.
    if (!on && m_pGroup != nullptr && !m_pGroup->allowSwitchOff && notify) {
        // Switching off the only toggle that is on would leave the group empty.
        const auto& all = m_pGroup->toggles();
        const bool another = std::any_of(all.begin(), all.end(),
                                         [this](Toggle* t) { return t != this && t->m_bIsOn; });
        if (!another) {
            return;
        }
    }
    m_bIsOn = on;
    ShowCheckmark();
    if (on && m_pGroup != nullptr) {
        // The others switch off and report it before this toggle reports that it is on.
        m_pGroup->TurnedOn(*this);
    }
    if (notify) {
        onValueChanged.Invoke(on);
    }
}

void Toggle::ShowCheckmark() {
    if (checkmark != nullptr) {
        checkmark->SetActive(m_bIsOn);
    }
}

void Toggle::Flip() {
    // Observers hear the click even when the toggle is not interactable, and before its value
    // changes.
    ClickObserver::NotifyAll(node());
    if (IsInteractable() && IsActiveAndEnabled()) {
        SetIsOn(!m_bIsOn);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    Focus();
    Flip();
}

void Toggle::Submit() {
    Flip();
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : m_toggles) {
        t->m_pGroup = nullptr;
    }
    m_toggles.clear();
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end()) {
        m_toggles.push_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(m_toggles, &toggle);
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // Walks a copy, because a listener may add or remove group members. The flag is written
    // directly, since going through Set would meet the check against an empty group.
    for (Toggle* other : std::vector<Toggle*>(m_toggles)) {
        if (other != &toggle && other->m_bIsOn) {
            other->m_bIsOn = false;
            other->ShowCheckmark();
            other->onValueChanged.Invoke(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](Toggle* t) { return t->isOn(); });
}

// Works even when allowSwitchOff is false, and no onValueChanged is raised.
void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) {
        t->SetIsOnWithoutNotify(false);
    }
}

}  // namespace platform
