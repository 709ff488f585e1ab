#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

// A push button: a click (press and release over it) or Enter while focused invokes onClick
// when interactable. Click observers on the node hear every click.
class Button : public Selectable {
public:
    Event0 onClick;

    void OnPointerClick(const PointerEventData&) override;
    void Submit() override;
    // What a click does (tests and the keyboard use it too).
    void Press();
};

}  // namespace platform
