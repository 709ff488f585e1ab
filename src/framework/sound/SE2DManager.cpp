/*
 * Plays effects through one source per loaded sound, loading a sound the first time it is asked
 * for. The list work is done by SoundPlayers, while this class adds the sound switch and one-shot
 * playback. Unlike the tunes, effects stop at once, with no fade.
 */
#include "framework/sound/SE2DManager.h"

#include "framework/sound/SoundPlayers.h"
#include "platform/core/Log.h"

using platform::Log;

// Position equals the E_SE2D value, so a new file name goes at the same place as its enumerator.
const std::array<const char*, 13> SE2DManager::FILE_NAMES{
    "decide", "cancel", "select",       "error",          "trick_win", "adjutant_appear", "force",
    "win",    "lose",   "card_handout", "card_turn_over", "card_put",  "card_pick"};

std::string SE2DManager::ResourcePath(SoundIDs::E_SE2D eID) {
    return SoundPlayers::ResourcePath(RESOURCE_DIR, FILE_NAMES, static_cast<int>(eID));
}

SE2DManager::Player* SE2DManager::FindPlayer(SoundIDs::E_SE2D eID) const {
    return SoundPlayers::Find(m_listPlayer, eID);
}

void SE2DManager::Load(SoundIDs::E_SE2D eID) {
    SoundPlayers::Load(m_listPlayer, node(), eID, ResourcePath(eID), false);
}

void SE2DManager::LoadAll() {
    for (int i = 0; i < static_cast<int>(SoundIDs::E_SE2D::NUM); ++i) {
        Load(static_cast<SoundIDs::E_SE2D>(i));
    }
}

bool SE2DManager::IsLoad(SoundIDs::E_SE2D eID) const {
    return FindPlayer(eID) != nullptr;
}

void SE2DManager::Play(SoundIDs::E_SE2D eID, float fVolume) {
    if (!m_bSoundOn) {
        return;
    }
    if (FindPlayer(eID) == nullptr) {
        Log::Info(NameOf(eID) + "はロードされてないので、ロードして再生する");
        Load(eID);
    }
    // Looked up again because Load refuses an ID outside the file table, which leaves no player to
    // use.
    if (Player* player = FindPlayer(eID)) {
        player->m_source.PlayOneShot(fVolume);
    }
}

void SE2DManager::Stop(SoundIDs::E_SE2D eID) {
    Player* player = FindPlayer(eID);
    if (player == nullptr) {
        Log::Error(NameOf(eID) + "はロードされてない");
        return;
    }
    player->m_source.Stop();
}

void SE2DManager::StopAll() {
    for (auto& player : m_listPlayer) {
        player->m_source.Stop();
    }
}

void SE2DManager::Unload(SoundIDs::E_SE2D eID) {
    SoundPlayers::Unload(m_listPlayer, eID);
}

void SE2DManager::UnloadAll(bool /*bUnloadUnusedAssets*/) {
    while (!m_listPlayer.empty()) {
        // Unload erases the player it finds, so the list shrinks by one on each pass.
        Unload(m_listPlayer.front()->m_eID);
    }
}

void SE2DManager::SoundValid(bool bValid) {
    m_bSoundOn = bValid;
    if (!bValid) {
        // Cuts off sounds already started, since the switch itself only blocks later calls to
        // Play.
        StopAll();
    }
}
