/*
 * Keeps a list of looping players and moves their volumes through a small state machine. Play
 * loads a tune on demand, sends every player into fade-out, then turns the wanted one to fade-in.
 * Stop and Play only set up a fade: StepFades, called from Update, changes the volume over time
 * and halts the source at the end of a fade-out. Sound switched off makes Play return at once.
 */
#include "framework/sound/BGMManager.h"

#include <algorithm>

#include "framework/sound/SoundPlayers.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"

using platform::Log;
using E_STATE = BGMManager::Player::E_STATE;

// Indexed by the E_BGM value, so the order must match the enum: TOWN26 = 1 gives
// "Sound/BGM/town26".
const std::array<const char*, 3> BGMManager::FILE_NAMES{"theme1", "town26", "village5"};

std::string NameOf(BGMManager::Player::E_STATE e) {
    switch (e) {
        case E_STATE::FADE_IN:
            return "FADE_IN";
        case E_STATE::PLAY:
            return "PLAY";
        case E_STATE::FADE_OUT:
            return "FADE_OUT";
        case E_STATE::STOP:
            return "STOP";
        case E_STATE::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(e));
}

std::string BGMManager::ResourcePath(SoundIDs::E_BGM eID) {
    return SoundPlayers::ResourcePath(RESOURCE_DIR, FILE_NAMES, static_cast<int>(eID));
}

BGMManager::Player* BGMManager::FindPlayer(SoundIDs::E_BGM eID) {
    return SoundPlayers::Find(m_listPlayer, eID);
}

const BGMManager::Player* BGMManager::Find(SoundIDs::E_BGM eID) const {
    return SoundPlayers::Find(m_listPlayer, eID);
}

void BGMManager::Load(SoundIDs::E_BGM eID) {
    SoundPlayers::Load(m_listPlayer, node(), eID, ResourcePath(eID), true);
}

bool BGMManager::IsLoad(SoundIDs::E_BGM eID) const {
    return Find(eID) != nullptr;
}

bool BGMManager::IsPlaying(SoundIDs::E_BGM eID) const {
    const Player* player = Find(eID);
    return player != nullptr && player->m_source.IsPlaying();
}

void BGMManager::Play(SoundIDs::E_BGM eID, float fVolume, float fFadeInTime, float fFadeOutTime) {
    if (!m_bSoundOn) {
        return;
    }
    if (FindPlayer(eID) == nullptr) {
        Log::Info(NameOf(eID) + "はロードされてないので、ロードして再生する");
        Load(eID);
    }
    // This also marks the wanted tune for fade-out, so it must run before the fade-in fields are
    // set below. Asking for the tune that is already playing therefore restarts its fade from
    // volume 0.
    StopAll(fFadeOutTime);
    Player* player = FindPlayer(eID);
    if (player == nullptr) {
        return;  // a value outside the table: the error line was written by Load
    }
    player->m_eState = E_STATE::FADE_IN;
    player->m_fVolume = fVolume;
    player->m_fTime = 0.0f;
    player->m_fFadeTime = fFadeInTime;
    player->m_source.SetVolume(0.0f);
    player->m_source.Play();
}

void BGMManager::Stop(SoundIDs::E_BGM eID, float fFadeOutTime) {
    Player* player = FindPlayer(eID);
    if (player == nullptr) {
        Log::Error(NameOf(eID) + "はロードされてない");
        return;
    }
    player->m_eState = E_STATE::FADE_OUT;
    // Fading from the present volume avoids a jump: a tune stopped at 0.3 on its way up to 0.8
    // falls from 0.3.
    player->m_fVolume = player->m_source.Volume();
    player->m_fTime = 0.0f;
    player->m_fFadeTime = fFadeOutTime;
}

void BGMManager::StopAll(float fFadeOutTime) {
    for (auto& player : m_listPlayer) {
        Stop(player->m_eID, fFadeOutTime);
    }
}

void BGMManager::Unload(SoundIDs::E_BGM eID) {
    SoundPlayers::Unload(m_listPlayer, eID);
}

void BGMManager::UnloadAll(bool /*bUnloadUnusedAssets*/) {
    // Clips are shared with the audio library and freed with their last user, so there is
    // nothing extra to release when asked.
    while (!m_listPlayer.empty()) {
        // The front player's ID is in the list by definition, so each pass removes one player and
        // the loop ends.
        Unload(m_listPlayer.front()->m_eID);
    }
}

void BGMManager::SoundValid(bool bValid) {
    m_bSoundOn = bValid;
    if (!bValid) {
        // A zero-length fade is finished by the next StepFades, not inside this call. Switching
        // sound on again does not restart a tune.
        StopAll(0.0f);
    }
}

void BGMManager::StepFades(float fDeltaTime) {
    for (auto& player : m_listPlayer) {
        Player& p = *player;
        // A zero fade time counts as complete, which also avoids dividing by zero. Time is added
        // after the volume is set, so the first step shows the start volume. At 0.5 s of a 2 s
        // fade with volume 0.8, progress is 0.25: a fade-in gives 0.2 and a fade-out 0.6.
        const float progress = p.m_fFadeTime > 0.0f ? p.m_fTime / p.m_fFadeTime : 1.0f;
        const float c = std::clamp(progress, 0.0f, 1.0f);
        switch (p.m_eState) {
            case E_STATE::FADE_IN:
                if (progress >= 1.0f) {
                    p.m_source.SetVolume(p.m_fVolume);
                    p.m_eState = E_STATE::PLAY;
                } else {
                    p.m_source.SetVolume(c * p.m_fVolume);
                }
                p.m_fTime += fDeltaTime;
                break;
            case E_STATE::FADE_OUT:
                if (progress >= 1.0f) {
                    p.m_source.SetVolume(0.0f);
                    p.m_source.Stop();
                    p.m_eState = E_STATE::STOP;
                } else {
                    p.m_source.SetVolume(p.m_fVolume * (1.0f - c));
                }
                p.m_fTime += fDeltaTime;
                break;
            case E_STATE::PLAY:
            case E_STATE::STOP:
                break;
            default:
                Log::Error(NameOf(p.m_eState) + "は無効");
                break;
        }
    }
}

void BGMManager::Update() {
    StepFades(platform::Time::deltaTime());
}

bool BGMManager::IdleThisFrame() const {
    // An empty list has no fade to step, so it counts as idle.
    return std::none_of(m_listPlayer.begin(), m_listPlayer.end(), [](const auto& p) {
        return p->m_eState == E_STATE::FADE_IN || p->m_eState == E_STATE::FADE_OUT;
    });
}
