#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

// The press area over the trick area: the trick phase asks it whether the pointer is held down
// on the pile. It lies over the five trick slots in both layouts; the user's panel and hand are
// drawn above it and keep their taps.
class UI_TrickPile : public platform::Component, public platform::PointerReceiver {
public:
    static constexpr const char* NODE_NAME = "TrickPile";

    // Adds the area as the child "TrickPile" of the trick area's content node.
    static UI_TrickPile& Build(platform::Node& parent);

    bool IsPressed() const { return m_bPressed; }

    void OnPointerDown(const platform::PointerEventData&) override { m_bPressed = true; }
    void OnPointerUp(const platform::PointerEventData&) override { m_bPressed = false; }

protected:
    // A press that the area can no longer see end is over.
    void OnDisable() override { m_bPressed = false; }

private:
    bool m_bPressed = false;
};
