/*
 * Declares the effect manager, whose players are created by Load or by the first Play and live
 * until Unload. LoadAll creates them ahead of time, which spares Play the lookup of the clip.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/singleton/Manager.h"
#include "framework/sound/SoundIDs.h"
#include "platform/services/Audio.h"

// Plays the short sound effects: one non-looping player per loaded effect; plays of the same
// effect overlap.
class SE2DManager : public Manager<SE2DManager> {
public:
    static constexpr const char* RESOURCE_DIR = "Sound/SE/2D";
    static const std::array<const char*, 13> FILE_NAMES;

    // SoundPlayers' templates use these member names directly, so they must stay the same as in
    // the tune player.
    struct Player {
        SoundIDs::E_SE2D m_eID = SoundIDs::E_SE2D::INVALID;
        platform::AudioSource m_source;
        platform::Node* m_pNode = nullptr;
    };

    static std::string ResourcePath(SoundIDs::E_SE2D eID);

    void Load(SoundIDs::E_SE2D eID);
    void LoadAll();
    bool IsLoad(SoundIDs::E_SE2D eID) const;
    void Play(SoundIDs::E_SE2D eID, float fVolume);
    void Stop(SoundIDs::E_SE2D eID);
    void StopAll();
    void Unload(SoundIDs::E_SE2D eID);
    void UnloadAll(bool bUnloadUnusedAssets);
    void SoundValid(bool bValid);
    bool SoundOn() const { return m_bSoundOn; }

    // Held by pointer, so a Player keeps its address when the vector grows.
    std::vector<std::unique_ptr<Player>> m_listPlayer;
    bool m_bSoundOn = true;

private:
    Player* FindPlayer(SoundIDs::E_SE2D eID) const;
};
