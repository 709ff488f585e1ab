/*
 * Works out where a fixed 540 × 960 canvas lies on the current screen and converts points between
 * the two. ScreenSize() is read afresh on each call, and CanvasScale() turns it into the one
 * factor that CanvasRect() and CanvasMatrix() build on. With no engine running, the screen counts
 * as exactly the reference size.
 */
#include "platform/engine/Screen.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

namespace {
struct Size {
    float w;
    float h;
};

Size ScreenSize() {
    const Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return {Screen::kReferenceWidth, Screen::kReferenceHeight};
    }
    return {static_cast<float>(engine->screenWidth()), static_cast<float>(engine->screenHeight())};
}
}  // namespace

int Screen::width() {
    return static_cast<int>(ScreenSize().w);
}
int Screen::height() {
    return static_cast<int>(ScreenSize().h);
}

RectF Screen::safeArea() {
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->safeArea()
                             : RectF{0.0f, 0.0f, kReferenceWidth, kReferenceHeight};
}

float Screen::CanvasScale() {
    const Size s = ScreenSize();
    const float scale = std::min(s.w / kReferenceWidth, s.h / kReferenceHeight);
    // A zero-sized screen would give scale 0 and a matrix without an inverse, which
    // ScreenToCanvas() dereferences unchecked.
    return scale > 0.0f ? scale : 1.0f;
}

RectF Screen::CanvasRect() {
    const Size s = ScreenSize();
    const float scale = CanvasScale();
    const float w = kReferenceWidth * scale;
    const float h = kReferenceHeight * scale;
    // On a 1080 × 1200 screen the scale is min(2, 1.25) = 1.25, so the rectangle is 675 × 1200 at
    // (202.5, 0).
    return {(s.w - w) * 0.5f, (s.h - h) * 0.5f, w, h};
}

Affine2 Screen::CanvasMatrix() {
    const Size s = ScreenSize();
    const float scale = CanvasScale();
    return {scale, 0.0f, 0.0f, scale, s.w * 0.5f, s.h * 0.5f};
}

Vector2 Screen::CanvasToScreen(Vector2 canvasPoint) {
    return CanvasMatrix().Apply(canvasPoint);
}

Vector2 Screen::ScreenToCanvas(Vector2 screenPoint) {
    // The canvas matrix is a positive uniform scale: always invertible.
    return CanvasMatrix().Inverse()->Apply(screenPoint);
}

}  // namespace platform
