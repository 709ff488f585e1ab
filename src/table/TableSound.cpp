/*
 * Forwards to the effect manager, and stays silent while there is none.
 */
#include "table/TableSound.h"

#include "framework/sound/SE2DManager.h"

void PlayTableSE(SoundIDs::E_SE2D eID) {
    if (SE2DManager* manager = SE2DManager::instance()) {
        manager->Play(eID, 1.0f);
    }
}
