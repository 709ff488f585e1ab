/*
 * Gives short access to a node's rectangle for moving and scaling it. Position setters go through
 * the rectangle's own position methods, while scale setters assign its localScale field directly.
 */
#pragma once

#include "platform/engine/Node.h"

// One-coordinate setters for a node's local and world position and its local scale.
class EX_Node {
public:
    static platform::RectTransform& GetUIRect(platform::Node& t) { return t.rect(); }

    static void SetLPositionX(platform::Node& t, float v);
    static void SetLPositionY(platform::Node& t, float v);
    static void SetLPositionZ(platform::Node& t, float v);
    static void SetPositionX(platform::Node& t, float v);
    static void SetPositionY(platform::Node& t, float v);
    static void SetPositionZ(platform::Node& t, float v);

    // Uniform scale: 2 gives (2, 2, 2), replacing any earlier per-axis values.
    static void SetLScale(platform::Node& t, float s) { t.rect().localScale = {s, s, s}; }
    static void SetLScale(platform::Node& t, float x, float y, float z) {
        t.rect().localScale = {x, y, z};
    }
    // The per-axis setters leave the other two factors as they are.
    static void SetLScaleX(platform::Node& t, float v) { t.rect().localScale.x = v; }
    static void SetLScaleY(platform::Node& t, float v) { t.rect().localScale.y = v; }
    static void SetLScaleZ(platform::Node& t, float v) { t.rect().localScale.z = v; }
};
