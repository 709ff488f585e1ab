/*
 * Turns anchors, pivot, offsets, scale and angles into sizes and matrices, and screen points back
 * into local ones. Nothing is cached: each query walks up through the parents to the reference
 * canvas, so a changed field takes effect at the next call, at a cost that grows with depth.
 * Conversions from the screen need an inverse matrix and have a separate outcome when there is
 * none.
 */
#include "platform/engine/RectTransform.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"

namespace platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

const Vector2 kCanvasSize{Screen::kReferenceWidth, Screen::kReferenceHeight};
const Vector2 kCanvasPivot{0.5f, 0.5f};

// The parent's node, none for a top-level node (whose parent is the canvas).
const Node* ParentNode(const Node& node) {
    return node.parent();
}
}  // namespace

// Pivot, scale, angles and localZ keep their values, so a node scaled or turned earlier does not
// cover its parent exactly.
void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

// With both anchors equal, the parent's size drops out of Size() and sizeDelta is the size itself.
// As the pivot matches too, anchor {1, 1} with no offset puts the node's upper right corner on the
// parent's.
void RectTransform::SetFixed(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

Vector2 RectTransform::ParentSize() const {
    const Node* parent = ParentNode(m_owner);
    return parent != nullptr ? parent->rect().Size() : kCanvasSize;
}

// For a parent 540 wide, anchors 0 to 1 and a sizeDelta.x of -40 give 540 * 1 - 40 = 500.
Vector2 RectTransform::Size() const {
    const Vector2 parent = ParentSize();
    return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

RectF RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Measured from the parent's pivot. For a top-level node with both x anchors at 1, that is 540 *
// (1 - 0.5) = 270, the canvas's right edge.
Vector2 RectTransform::AnchorReference() const {
    const Node* parent = ParentNode(m_owner);
    const Vector2 parentSize = ParentSize();
    const Vector2 parentPivot = parent != nullptr ? parent->rect().pivot : kCanvasPivot;
    const float fx = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float fy = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {parentSize.x * (fx - parentPivot.x), parentSize.y * (fy - parentPivot.y)};
}

Vector3 RectTransform::localPosition() const {
    const Vector2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ};
}

// Undoes localPosition(). The reference depends on anchors, pivot and parent size, so set those
// first: changing them later moves the node.
void RectTransform::SetLocalPosition(Vector3 position) {
    anchoredPosition = Vector2{position.x, position.y} - AnchorReference();
    localZ = position.z;
}

Affine2 RectTransform::LocalMatrix() const {
    const float rx = localEulerAngles.x * kDegToRad;
    const float ry = localEulerAngles.y * kDegToRad;
    const float rz = localEulerAngles.z * kDegToRad;
    const float cx = std::cos(rx), sx = std::sin(rx);
    const float cy = std::cos(ry), sy = std::sin(ry);
    const float cz = std::cos(rz), sz = std::sin(rz);
    // The x-y block of the rotation (z, then x, then y), seen straight on.
    const float a = cy * cz + sy * sx * sz;
    const float c = -cy * sz + sy * sx * cz;
    const float b = cx * sz;
    const float d = cx * cz;
    const Vector3 p = localPosition();
    // Scale acts before the turn, so each factor multiplies the whole image of its own axis. A
    // turn of 60 degrees about y alone gives a = 0.5, which is half the width.
    return {a * localScale.x, b * localScale.x, c * localScale.y, d * localScale.y, p.x, p.y};
}

Affine2 RectTransform::ParentWorldMatrix() const {
    const Node* parent = ParentNode(m_owner);
    return parent != nullptr ? parent->rect().WorldMatrix() : Screen::CanvasMatrix();
}

Affine2 RectTransform::WorldMatrix() const {
    return ParentWorldMatrix() * LocalMatrix();
}

// The pivot is the origin of local space, so the matrix's translation is already its place on
// screen.
Vector3 RectTransform::position() const {
    const Affine2 world = WorldMatrix();
    float z = localZ;
    for (const Node* n = ParentNode(m_owner); n != nullptr; n = n->parent()) {
        z += n->rect().localZ;
    }
    return {world.tx, world.ty, z};
}

// Leaves the node where it is when the parent's matrix cannot be inverted. The parents' z sum is
// taken off because position() adds it back.
void RectTransform::SetPosition(Vector3 position) {
    const std::optional<Affine2> inverse = ParentWorldMatrix().Inverse();
    if (!inverse) {
        return;
    }
    const Vector2 local = inverse->Apply({position.x, position.y});
    float parentZ = 0.0f;
    for (const Node* n = ParentNode(m_owner); n != nullptr; n = n->parent()) {
        parentZ += n->rect().localZ;
    }
    SetLocalPosition({local.x, local.y, position.z - parentZ});
}

// The middle of the rectangle, not the pivot: with pivot {0, 0} and size 100 by 100 it is local
// point (50, 50).
Vector2 RectTransform::ScreenCenter() const {
    return WorldMatrix().Apply(LocalRect().Center());
}

// Takes the point into local space, where a plain rectangle test holds for turned and scaled nodes
// too. Without an inverse the answer is false.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const std::optional<Affine2> inverse = WorldMatrix().Inverse();
    return inverse && LocalRect().Contains(inverse->Apply(screenPoint));
}

std::optional<Vector2> RectTransform::ScreenPointToParentLocal(Vector2 screenPoint) const {
    const std::optional<Affine2> inverse = ParentWorldMatrix().Inverse();
    if (!inverse) {
        return std::nullopt;
    }
    return inverse->Apply(screenPoint);
}

}  // namespace platform
