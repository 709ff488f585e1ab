#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/singleton/Manager.h"
#include "framework/sound/SoundIDs.h"
#include "platform/services/Audio.h"

// Plays one looping background tune at a time, with fade-in and fade-out. One player per loaded
// tune; the fades advance once per frame on the frame clock.
class BGMManager : public Manager<BGMManager> {
public:
    static constexpr const char* RESOURCE_DIR = "Sound/BGM";
    static const std::array<const char*, 3> FILE_NAMES;

    class Player {
    public:
        enum class E_STATE : int32_t { FADE_IN = 0, PLAY = 1, FADE_OUT = 2, STOP = 3, NUM = 4 };

        SoundIDs::E_BGM m_eID = SoundIDs::E_BGM::INVALID;
        platform::AudioSource m_source;
        E_STATE m_eState = E_STATE::STOP;
        float m_fVolume = 0.0f;
        float m_fTime = 0.0f;
        float m_fFadeTime = 0.0f;
        platform::Node* m_pNode = nullptr;  // the child object that carries the player
    };

    // "Sound/BGM/<file>"; empty for a value outside the table.
    static std::string ResourcePath(SoundIDs::E_BGM eID);

    void Load(SoundIDs::E_BGM eID);
    bool IsLoad(SoundIDs::E_BGM eID) const;
    bool IsPlaying(SoundIDs::E_BGM eID) const;
    void Play(SoundIDs::E_BGM eID, float fVolume, float fFadeInTime, float fFadeOutTime);
    void StopAll(float fFadeOutTime);
    void Unload(SoundIDs::E_BGM eID);
    void UnloadAll(bool bUnloadUnusedAssets);
    void SoundValid(bool bValid);
    bool SoundOn() const { return m_bSoundOn; }

    // The player of a loaded tune (for the settings screen and tests), none otherwise.
    const Player* Find(SoundIDs::E_BGM eID) const;
    // One frame of the fades with the given frame duration (Update passes the frame clock's).
    void StepFades(float fDeltaTime);

    std::vector<std::unique_ptr<Player>> m_listPlayer;
    bool m_bSoundOn = true;

protected:
    void Update() override;
    // Only fades need frames; a headless run may skip time while every tune plays or rests.
    bool IdleThisFrame() const override;

private:
    void Stop(SoundIDs::E_BGM eID, float fFadeOutTime);
    Player* FindPlayer(SoundIDs::E_BGM eID);
};

std::string NameOf(BGMManager::Player::E_STATE e);
