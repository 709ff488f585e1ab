#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

// Fits its node's anchors to the screen's safe area (as fractions of the screen) when it
// starts, and every frame while applyOnUpdate is set. Every widget's content sits below a child
// "SafeArea" that carries one.
class AdjustToSafeArea : public platform::Component {
public:
    bool applyOnUpdate = false;

    void Apply();

protected:
    void Start() override { Apply(); }
    void Update() override;
    // Nothing changes while the screen and its safe area stay as they were last applied.
    bool IdleThisFrame() const override;

private:
    platform::RectF m_applied{};
    int m_nWidth = 0;
    int m_nHeight = 0;
};
