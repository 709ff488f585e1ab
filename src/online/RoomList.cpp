/*
 * Keeps a name-keyed map of joinable rooms by applying lists of changes: a well-formed description
 * either replaces the entry of its name or erases it, and rooms not mentioned stay. Lookups return
 * copies, so a result outlives later updates.
 */
#include "online/RoomList.h"

#include <iterator>

#include "platform/core/Log.h"

bool RoomList::IsWellFormed(const RoomInfo& info) {
    if (info.m_strName.empty()) {
        platform::Log::Error("ルーム名は不正");
        return false;
    }
    // A removal carries no meaningful count; anything listed must fit its own room.
    if (!info.m_bRemovedFromList &&
        (info.m_nPlayerCount < 0 || info.m_nPlayerCount > info.m_nMaxPlayers)) {
        platform::Log::Error(info.m_strName + "の人数" + std::to_string(info.m_nPlayerCount) +
                             "は不正");
        return false;
    }
    return true;
}

void RoomList::Update(const std::vector<RoomInfo>& changed) {
    for (const RoomInfo& info : changed) {
        if (!IsWellFormed(info)) {
            // One bad description is skipped without losing the rest of the batch.
            continue;
        }
        if (info.m_bOpen && info.m_bVisible && !info.m_bRemovedFromList) {
            dictionary[info.m_strName] = info;
        } else {
            // Erasing a name that is not in the map does nothing.
            dictionary.erase(info.m_strName);
        }
    }
}

std::optional<RoomList::RoomInfo> RoomList::Get(int32_t index) const {
    if (index < 0 || index >= Count()) {
        platform::Log::Error(std::to_string(index) + "は範囲外");
        return std::nullopt;
    }
    // Map iterators advance step by step, so the cost grows with index.
    return std::next(dictionary.begin(), index)->second;
}

std::optional<RoomList::RoomInfo> RoomList::TryGetRoomInfo(const std::string& roomName) const {
    const auto it = dictionary.find(roomName);
    if (it == dictionary.end()) {
        return std::nullopt;
    }
    return it->second;
}
