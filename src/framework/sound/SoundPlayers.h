#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Audio.h"

// The list handling the sound managers share: one player per loaded sound, each carried by a
// child node of the manager and known by its sound ID (`m_eID`, `m_source`, `m_pNode`).
class SoundPlayers {
public:
    // "<dir>/<file>" for the sound at `index` of the file table; empty for an index outside it.
    template <std::size_t N>
    static std::string ResourcePath(const char* dir, const std::array<const char*, N>& files,
                                    int index) {
        if (index < 0 || index >= static_cast<int>(files.size())) {
            return {};
        }
        return std::string(dir) + "/" + files[static_cast<std::size_t>(index)];
    }

    template <class Player, class ID>
    static Player* Find(const std::vector<std::unique_ptr<Player>>& list, ID eID) {
        for (const auto& player : list) {
            if (player->m_eID == eID) {
                return player.get();
            }
        }
        return nullptr;
    }

    // Adds a player for the clip at `path` under a new child of `owner` named after the sound.
    // A sound loaded already is left as it is; an empty path (an ID outside the file table) is
    // refused with an error line; a path with no clip behind it gets a warning line and a
    // silent player.
    template <class Player, class ID>
    static void Load(std::vector<std::unique_ptr<Player>>& list, platform::Node& owner, ID eID,
                     const std::string& path, bool bLoop) {
        if (Find(list, eID) != nullptr) {
            platform::Log::Info(NameOf(eID) + "は既にロードされている");
            return;
        }
        if (path.empty()) {
            platform::Log::Error(NameOf(eID) + "は範囲外");
            return;
        }
        auto player = std::make_unique<Player>();
        player->m_eID = eID;
        player->m_source.SetClip(platform::Audio::FindClip(path));
        if (player->m_source.Clip() == nullptr) {
            // The game goes on without it: the player is kept and plays silence.
            platform::Log::Warning(NameOf(eID) + "の音(" + path + ")がないので、無音にする");
        }
        player->m_source.SetLoop(bLoop);
        player->m_pNode = &owner.AddChild(NameOf(eID));
        list.push_back(std::move(player));
    }

    // Stops the sound and drops its player and node; an unloaded sound is an error line.
    template <class Player, class ID>
    static void Unload(std::vector<std::unique_ptr<Player>>& list, ID eID) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& p) { return p->m_eID == eID; });
        if (it == list.end()) {
            platform::Log::Error(NameOf(eID) + "はロードされていない");
            return;
        }
        (*it)->m_source.Stop();
        if ((*it)->m_pNode != nullptr) {
            (*it)->m_pNode->Destroy();
        }
        list.erase(it);
    }
};
