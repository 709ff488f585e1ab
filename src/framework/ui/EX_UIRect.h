/*
 * Writes one component of a rectangle's anchored position or size delta straight into its field,
 * so the other component keeps its value.
 */
#pragma once

#include "platform/engine/RectTransform.h"

// One-coordinate setters for widget rectangles.
class EX_UIRect {
public:
    static void SetAnchoredPositionX(platform::RectTransform& rt, float x) {
        rt.anchoredPosition.x = x;
    }
    static void SetAnchoredPositionY(platform::RectTransform& rt, float y) {
        rt.anchoredPosition.y = y;
    }
    static void SetSizeDeltaX(platform::RectTransform& rt, float x) { rt.sizeDelta.x = x; }
    static void SetSizeDeltaY(platform::RectTransform& rt, float y) { rt.sizeDelta.y = y; }
};
