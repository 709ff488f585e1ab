#pragma once

#include "framework/sound/SoundIDs.h"

// Plays a table sound effect at full volume through the effect manager.
void PlayTableSE(SoundIDs::E_SE2D eID);
