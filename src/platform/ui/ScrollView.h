#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A viewport (its own node, which clips what it shows) over a larger content node (a child)
// moved by dragging and by the mouse wheel, kept within its bounds. The content is expected to
// be anchored at the viewport's top-left with its pivot at its top-left (y grows downwards
// into the content as it scrolls up).
class ScrollView : public Component, public PointerReceiver, public ClipRegion {
public:
    Node* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    float wheelStep = 40.0f;  // units per wheel notch

    // 1 shows the top of the content, 0 its bottom (the horizontal one: 0 left, 1 right).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

    bool AcceptsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;
    bool ClipsChildren() const override { return true; }

    // Moves the content by a distance in units (positive y shows lower content).
    void ScrollBy(Vector2 units);

private:
    Vector2 Range() const;  // how far the content can move, per axis
    void Clamp();
    float UnitsPerPixel() const;
};

}  // namespace platform
