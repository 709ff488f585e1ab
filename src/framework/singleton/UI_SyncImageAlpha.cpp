/*
 * Copies the target's alpha late in the frame, and counts as idle when either image is absent or
 * the alphas already match.
 */
#include "framework/singleton/UI_SyncImageAlpha.h"

void UI_SyncImageAlpha::LateUpdate() {
    const platform::Image* source = target.get();
    if (source != nullptr && m_image != nullptr) {
        m_image->color.a = source->color.a;
    }
}

bool UI_SyncImageAlpha::IdleThisFrame() const {
    const platform::Image* source = target.get();
    return source == nullptr || m_image == nullptr || m_image->color.a == source->color.a;
}
