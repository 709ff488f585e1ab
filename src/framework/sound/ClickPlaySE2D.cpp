/*
 * Plays the chosen effect at volume 1.0, or nothing when no manager exists.
 */
#include "framework/sound/ClickPlaySE2D.h"

#include "framework/sound/SE2DManager.h"

void ClickPlaySE2D::OnNodeClicked() {
    if (m_eID == SoundIDs::E_SE2D::INVALID) {
        return;
    }
    if (SE2DManager* manager = SE2DManager::instance()) {
        manager->Play(m_eID, 1.0f);
    }
}
