/*
 * Keeps one focused widget for the whole program in static state, and turns the interactable,
 * pressed and focused states into a tint on the target graphic. Pointer events change the pressed
 * flag, while Focus and ClearFocus move the shared pointer and retint the widgets involved. The
 * navigator reads the keys that went down during its update and steps through the list from
 * Navigable, which is rebuilt for every step.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace platform {

Selectable* Selectable::s_pFocused = nullptr;
bool Selectable::s_bKeyboardFocus = false;

// Collects the enabled observers before calling them, so a handler that adds components to the
// node cannot disturb the walk over its component list.
void ClickObserver::NotifyAll(const Node& node) {
    std::vector<ClickObserver*> observers;
    for (const auto& component : node.components()) {
        if (auto* observer = dynamic_cast<ClickObserver*>(component.get());
            observer != nullptr && component->IsActiveAndEnabled()) {
            observers.push_back(observer);
        }
    }
    for (ClickObserver* observer : observers) {
        observer->OnNodeClicked();
    }
}

void Selectable::Awake() {
    if (targetGraphic == nullptr) {
        for (const auto& component : node().components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
                targetGraphic = graphic;
                break;
            }
        }
    }
    ApplyTint();
}

// Gives up the focus without retinting; OnEnable applies the tint again when the widget comes
// back.
void Selectable::OnDisable() {
    m_bPressed = false;
    if (s_pFocused == this) {
        s_pFocused = nullptr;
        OnFocusChanged(false);
    }
}

void Selectable::SetInteractable(bool interactable) {
    if (m_bInteractable == interactable) {
        return;
    }
    m_bInteractable = interactable;
    if (!interactable) {
        m_bPressed = false;
        if (s_pFocused == this) {
            ClearFocus();
        }
    }
    ApplyTint();
}

// The first match wins: disabled hides pressed, and pressed hides focus.
void Selectable::ApplyTint() {
    if (targetGraphic == nullptr) {
        return;
    }
    if (!m_bInteractable) {
        targetGraphic->stateTint = colors.disabled;
    } else if (m_bPressed) {
        targetGraphic->stateTint = colors.pressed;
    } else if (IsFocused()) {
        targetGraphic->stateTint = colors.highlighted;
    } else {
        targetGraphic->stateTint = colors.normal;
    }
}

void Selectable::Focus(bool fromKeyboard) {
    if (!m_bInteractable || !IsActiveAndEnabled()) {
        return;
    }
    // Stored before the early return, so a click on the widget that already has the focus still
    // hides the keyboard frame.
    s_bKeyboardFocus = fromKeyboard;
    if (s_pFocused == this) {
        return;
    }
    Selectable* previous = s_pFocused;
    // The pointer moves before the old holder is retinted, because ApplyTint asks IsFocused and
    // would otherwise leave it highlighted.
    s_pFocused = this;
    if (previous != nullptr) {
        previous->ApplyTint();
        previous->OnFocusChanged(false);
    }
    ApplyTint();
    OnFocusChanged(true);
}

Selectable* Selectable::Focused() {
    return s_pFocused;
}

void Selectable::ClearFocus() {
    Selectable* previous = s_pFocused;
    s_pFocused = nullptr;
    if (previous != nullptr) {
        previous->ApplyTint();
        previous->OnFocusChanged(false);
    }
}

std::vector<Selectable*> Selectable::Navigable() {
    std::vector<Selectable*> list;
    if (Engine* engine = Engine::Current()) {
        for (Selectable* s : engine->FindComponents<Selectable>()) {
            if (s->IsInteractable() && s->IsActiveAndEnabled()) {
                list.push_back(s);
            }
        }
    }
    return list;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!m_bInteractable) {
        return;
    }
    m_bPressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    m_bPressed = false;
    ApplyTint();
}

void FocusNavigator::Update() {
    for (Key key : Input::KeysDown()) {
        // Read again for each key, since an earlier key in the same update may have moved the
        // focus.
        Selectable* focused = Selectable::Focused();
        // A field being typed into keeps every key but Tab for itself.
        if (focused != nullptr && focused->CapturesKeys() && key != Key::Tab) {
            continue;
        }
        int step = 0;
        if (key == Key::Tab || key == Key::Down || key == Key::Right) {
            step = 1;
        } else if (key == Key::Up || key == Key::Left) {
            step = -1;
        } else if (key == Key::Enter && focused != nullptr) {
            focused->Submit();
            continue;
        } else if (key == Key::Escape) {
            Selectable::ClearFocus();
            continue;
        }
        if (step == 0) {
            continue;
        }
        const std::vector<Selectable*> list = Selectable::Navigable();
        if (list.empty()) {
            continue;
        }
        auto it = std::find(list.begin(), list.end(), focused);
        std::size_t index = 0;
        if (it == list.end()) {
            // With no focus, or a focused widget outside the list, a forward step starts at the
            // first entry and a backward one at the last.
            index = step > 0 ? 0 : list.size() - 1;
        } else {
            // Signed arithmetic with n added keeps the remainder from going negative: in a list of
            // 4, stepping back from 0 gives (0 - 1 + 4) % 4 = 3.
            const auto n = static_cast<long>(list.size());
            index = static_cast<std::size_t>(((it - list.begin()) + step + n) % n);
        }
        list[index]->Focus(true);
    }
}

}  // namespace platform
