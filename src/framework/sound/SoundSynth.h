#pragma once

#include <memory>
#include <string>

#include "framework/sound/SoundIDs.h"
#include "platform/services/Audio.h"

// The game's sounds are made by this code at start-up rather than read from files: each clip
// is rendered once and registered with the platform audio under its resource path, where the
// sound managers look it up. Every clip is scaled to a peak below full scale, so nothing clips.
class SoundSynth {
public:
    static std::shared_ptr<const platform::AudioClip> MakeSE(SoundIDs::E_SE2D eID,
                                                             const std::string& path);
    static std::shared_ptr<const platform::AudioClip> MakeBGM(SoundIDs::E_BGM eID,
                                                              const std::string& path);
    // Renders and registers the 13 effects and the 3 tunes under the managers' paths.
    static void RegisterAll();
    // Only the effects, which are short; for runs that never play a tune (autoplay).
    static void RegisterEffects();
};
