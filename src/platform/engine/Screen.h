#pragma once

#include "platform/core/Vector.h"
#include "platform/engine/Geometry.h"

namespace platform {

// The screen of the running engine and the reference canvas inside it.
//
// The game lays everything out on a portrait canvas of 540 × 960 units. It is scaled
// uniformly to fit the screen and centred (letterboxing: bars on the sides or at top and
// bottom). Screen points are pixels with the origin at the lower left, y up. The safe area is
// the part of the screen free of notches and rounded corners: the whole screen on desktop and
// headless unless a backend sets it.
class Screen {
public:
    static constexpr float kReferenceWidth = 540.0f;
    static constexpr float kReferenceHeight = 960.0f;

    static int width();
    static int height();
    static RectF safeArea();
    // Canvas units -> pixels: min(width / 540, height / 960).
    static float CanvasScale();
    // The canvas rectangle on the screen, in pixels.
    static RectF CanvasRect();
    // Canvas local space (origin at the canvas centre, units) -> screen point, and back.
    static Vector2 CanvasToScreen(Vector2 canvasPoint);
    static Vector2 ScreenToCanvas(Vector2 screenPoint);
    // The map from canvas local space to screen pixels.
    static Affine2 CanvasMatrix();
};

}  // namespace platform
