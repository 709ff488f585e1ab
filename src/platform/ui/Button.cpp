/*
 * Sends clicks and Submit alike through Press, which tells observers even when the button cannot
 * invoke onClick.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Node.h"

namespace platform {

void Button::OnPointerClick(const PointerEventData&) {
    Focus();
    Press();
}

void Button::Submit() {
    Press();
}

void Button::Press() {
    ClickObserver::NotifyAll(node());
    if (IsInteractable() && IsActiveAndEnabled()) {
        onClick.Invoke();
    }
}

}  // namespace platform
