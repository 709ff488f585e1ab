#pragma once

#include <vector>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class ToggleGroup;

// An on/off switch. `checkmark` is the node shown while on. In a group, turning one toggle on
// turns the others off; the last one on stays on unless the group allows switching off.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Node* checkmark = nullptr;

    bool isOn() const { return m_bIsOn; }
    void SetIsOn(bool on);  // notifies onValueChanged when the value changes
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return m_pGroup; }

    void OnPointerClick(const PointerEventData&) override;
    void Submit() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void Flip();
    void ShowCheckmark();

    bool m_bIsOn = false;
    ToggleGroup* m_pGroup = nullptr;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return m_toggles; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

protected:
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnedOn(Toggle& toggle);

    std::vector<Toggle*> m_toggles;
};

}  // namespace platform
