/*
 * Turns the screen's safe area into anchor fractions and remembers what was applied, so that
 * frames without a change can count as idle.
 */
#include "framework/singleton/AdjustToSafeArea.h"

#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"

void AdjustToSafeArea::Apply() {
    const platform::RectF safe = platform::Screen::safeArea();
    const int width = platform::Screen::width();
    const int height = platform::Screen::height();
    // A screen without a size would mean dividing by zero, so the anchors stay as they are.
    if (width <= 0 || height <= 0) {
        return;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    platform::RectTransform& rt = rect();
    // On a 1080x1920 screen, a safe area from y 96 with height 1728 gives vertical anchors 0.05
    // and 0.95.
    rt.anchorMin = {safe.x / w, safe.y / h};
    rt.anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    m_applied = safe;
    m_nWidth = width;
    m_nHeight = height;
}

void AdjustToSafeArea::Update() {
    if (applyOnUpdate) {
        Apply();
    }
}

bool AdjustToSafeArea::IdleThisFrame() const {
    return !applyOnUpdate ||
           (m_applied == platform::Screen::safeArea() && m_nWidth == platform::Screen::width() &&
            m_nHeight == platform::Screen::height());
}
