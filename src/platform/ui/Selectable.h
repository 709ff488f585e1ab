#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/ui/Graphic.h"

namespace platform {

// Told about every pointer click on its node (or a keyboard press of its button), whether the
// widget is interactable or not — click sounds and link buttons listen this way.
class ClickObserver {
public:
    virtual ~ClickObserver() = default;
    virtual void OnNodeClicked() = 0;
    // Calls every observer component on the node.
    static void NotifyAll(const Node& node);
};

// The tints a widget gives its picture per state (multiplied with the picture's colour).
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// The common part of buttons, toggles and input fields: interactable state, state tints on
// the target graphic (by default the first graphic of the node), keyboard focus.
//
// Keyboard: FocusNavigator moves the focus through the active interactable selectables in tree
// order; Enter presses the focused one (Submit).
class Selectable : public Component, public PointerReceiver {
public:
    ColorBlock colors;
    Graphic* targetGraphic = nullptr;

    bool IsInteractable() const { return m_bInteractable; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return m_bPressed; }
    bool IsFocused() const { return s_pFocused == this; }

    // Keyboard activation; the same as a click for buttons and toggles.
    virtual void Submit() {}
    // While true, the navigator leaves every key but Tab to this widget (a field in editing).
    virtual bool CapturesKeys() const { return false; }
    // Takes the focus; `fromKeyboard` makes the focus frame visible (a click focuses quietly).
    void Focus(bool fromKeyboard = false);
    static Selectable* Focused();
    static bool FocusVisible() { return s_pFocused != nullptr && s_bKeyboardFocus; }
    static void ClearFocus();
    // The active interactable selectables of the running engine, in tree order.
    static std::vector<Selectable*> Navigable();

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    virtual void OnFocusChanged(bool /*focused*/) {}
    void ApplyTint();

private:
    bool m_bInteractable = true;
    bool m_bPressed = false;
    static Selectable* s_pFocused;
    static bool s_bKeyboardFocus;
};

// Moves the keyboard focus and presses the focused widget. Put one on a scene-surviving node.
class FocusNavigator : public Component {
protected:
    void Update() override;
    bool IdleThisFrame() const override { return true; }  // keys arrive as input, never idle then
};

}  // namespace platform
