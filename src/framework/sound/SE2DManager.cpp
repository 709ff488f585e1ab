#include "framework/sound/SE2DManager.h"

#include <algorithm>

#include "platform/core/Log.h"

using platform::Log;

const std::array<const char*, 13> SE2DManager::FILE_NAMES{
    "decide", "cancel", "select",       "error",          "trick_win", "adjutant_appear", "force",
    "win",    "lose",   "card_handout", "card_turn_over", "card_put",  "card_pick"};

std::string SE2DManager::ResourcePath(SoundIDs::E_SE2D eID) {
    const int i = static_cast<int>(eID);
    if (i < 0 || i >= static_cast<int>(FILE_NAMES.size())) {
        return {};
    }
    return std::string(RESOURCE_DIR) + "/" + FILE_NAMES[i];
}

SE2DManager::Player* SE2DManager::FindPlayer(SoundIDs::E_SE2D eID) const {
    for (const auto& player : m_listPlayer) {
        if (player->m_eID == eID) {
            return player.get();
        }
    }
    return nullptr;
}

void SE2DManager::Load(SoundIDs::E_SE2D eID) {
    if (FindPlayer(eID) != nullptr) {
        Log::Info(NameOf(eID) + "は既にロードされている");
        return;
    }
    const std::string path = ResourcePath(eID);
    if (path.empty()) {
        Log::Error(NameOf(eID) + "は範囲外");
        return;
    }
    auto player = std::make_unique<Player>();
    player->m_eID = eID;
    player->m_source.SetClip(platform::Audio::FindClip(path));
    player->m_source.SetLoop(false);
    player->m_pNode = &node().AddChild(NameOf(eID));
    m_listPlayer.push_back(std::move(player));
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
    auto it = std::find_if(m_listPlayer.begin(), m_listPlayer.end(),
                           [&](const auto& p) { return p->m_eID == eID; });
    if (it == m_listPlayer.end()) {
        Log::Error(NameOf(eID) + "はロードされていない");
        return;
    }
    (*it)->m_source.Stop();
    if ((*it)->m_pNode != nullptr) {
        (*it)->m_pNode->Destroy();
    }
    m_listPlayer.erase(it);
}

void SE2DManager::UnloadAll(bool /*bUnloadUnusedAssets*/) {
    while (!m_listPlayer.empty()) {
        Unload(m_listPlayer.front()->m_eID);
    }
}

void SE2DManager::SoundValid(bool bValid) {
    m_bSoundOn = bValid;
    if (!bValid) {
        StopAll();
    }
}
