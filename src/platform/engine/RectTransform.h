#pragma once

#include <optional>

#include "platform/core/Vector.h"
#include "platform/engine/Geometry.h"

namespace platform {

class Node;

// The placement of a node inside its parent's rectangle, in canvas units (y up).
//
// The node's rectangle spans the parent rectangle between anchorMin and anchorMax (fractions of
// the parent's size) plus sizeDelta; its pivot (a fraction of its own size) sits at
// anchoredPosition from the anchor reference point (the anchors' box interpolated by the pivot).
// localPosition is the pivot in the parent's local space, whose origin is the parent's pivot.
// Top-level nodes are placed in the reference canvas (540 × 960, pivot in the middle).
//
// World space is screen pixels (origin lower left, y up): the canvas is scaled uniformly and
// centred in the screen (Screen.h). localScale and localEulerAngles (degrees) apply about the
// pivot; a turn about y (the vertical axis) narrows the node, about x flattens it, about z
// turns it in the plane. z values (position, scale) are kept but do not move anything on screen.
class RectTransform {
public:
    explicit RectTransform(Node& owner) : m_owner(owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector3 localScale{1.0f, 1.0f, 1.0f};
    Vector3 localEulerAngles{};
    float localZ = 0.0f;

    Node& node() const { return m_owner; }

    // Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch();
    // Sets the anchors and pivot to one point and the size (a fixed-size widget).
    void SetFixed(Vector2 anchor, Vector2 size, Vector2 position = {});

    Vector2 Size() const;        // the rectangle's size in its own units
    RectF LocalRect() const;     // relative to its pivot
    Vector2 ParentSize() const;  // the canvas for a top-level node

    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 position);
    Vector3 position() const;  // the pivot in screen pixels (z: the local z summed up)
    void SetPosition(Vector3 position);

    Affine2 LocalMatrix() const;  // own local space -> parent's local space
    Affine2 WorldMatrix() const;  // own local space -> screen pixels
    Affine2 ParentWorldMatrix() const;

    // Screen points of the rectangle: its centre, and whether a point lies inside.
    Vector2 ScreenCenter() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in the parent's local space (the space of localPosition); none when the
    // parent is squashed flat.
    std::optional<Vector2> ScreenPointToParentLocal(Vector2 screenPoint) const;

private:
    Vector2 AnchorReference() const;

    Node& m_owner;
};

}  // namespace platform
