#include "framework/singleton/UI_SyncImageAlpha.h"

void UI_SyncImageAlpha::LateUpdate() {
    if (target != nullptr && m_image != nullptr) {
        m_image->color.a = target->color.a;
    }
}

bool UI_SyncImageAlpha::IdleThisFrame() const {
    return target == nullptr || m_image == nullptr || m_image->color.a == target->color.a;
}
