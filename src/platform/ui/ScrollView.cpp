/*
 * Scrolls by moving the content's anchored position, which is the only scroll state. Drags and
 * wheel turns pass through ScrollBy, which clamps the result, while the normalized accessors
 * convert the same position using Range. Without content nothing moves.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"

namespace platform {

// Content 1000 high in a view 300 high can move 700; content that fits gives 0 and stays put.
Vector2 ScrollView::Range() const {
    if (content == nullptr) {
        return {};
    }
    const Vector2 view = rect().Size();
    const Vector2 size = content->rect().Size();
    return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}

void ScrollView::Clamp() {
    if (content == nullptr) {
        return;
    }
    const Vector2 range = Range();
    Vector2& p = content->rect().anchoredPosition;
    // The axes have opposite signs: x runs from -range.x to 0, y from 0 to range.y.
    p.x = std::clamp(p.x, -range.x, 0.0f);
    p.y = std::clamp(p.y, 0.0f, range.y);
}

void ScrollView::ScrollBy(Vector2 units) {
    if (content == nullptr) {
        return;
    }
    Vector2& p = content->rect().anchoredPosition;
    if (horizontal) {
        p.x += units.x;
    }
    if (vertical) {
        p.y += units.y;
    }
    Clamp();
}

// Converts drag pixels to local units: at scale 2 a pixel is 0.5 units. A collapsed scale falls
// back to 1 to avoid dividing by zero.
float ScrollView::UnitsPerPixel() const {
    const Affine2 m = rect().WorldMatrix();
    const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    return scale > 1e-6f ? 1.0f / scale : 1.0f;
}

void ScrollView::OnDrag(const PointerEventData& data) {
    const float k = UnitsPerPixel();
    // Dragging up (positive delta y) shows lower content.
    ScrollBy({data.delta.x * k, data.delta.y * k});
}

void ScrollView::OnScroll(const PointerEventData& data) {
    // Negated, unlike a drag: a positive wheel delta y moves back towards the top.
    ScrollBy({-data.scrollDelta.x * wheelStep, -data.scrollDelta.y * wheelStep});
}

// 1 is the top: with a range of 700, y = 175 gives 0.75.
float ScrollView::verticalNormalizedPosition() const {
    const float range = Range().y;
    if (content == nullptr || range <= 0.0f) {
        return 1.0f;
    }
    return 1.0f - content->rect().anchoredPosition.y / range;
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    if (content == nullptr) {
        return;
    }
    content->rect().anchoredPosition.y = (1.0f - std::clamp(value, 0.0f, 1.0f)) * Range().y;
}

// 0 is the left end, also returned when nothing can scroll.
float ScrollView::horizontalNormalizedPosition() const {
    const float range = Range().x;
    if (content == nullptr || range <= 0.0f) {
        return 0.0f;
    }
    return -content->rect().anchoredPosition.x / range;
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    if (content == nullptr) {
        return;
    }
    content->rect().anchoredPosition.x = -std::clamp(value, 0.0f, 1.0f) * Range().x;
}

}  // namespace platform
