#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wire/Value.h"

namespace roomserver {

using SharedBytes = std::shared_ptr<const platform::wire::Bytes>;

// The lobby's view of the listed rooms, each description encoded once when its room changes.
// The full list, as ROOM_LIST_UPDATE pages, is assembled from those encodings only when a
// member joins the lobby after a change, and shared by everyone who joins until the next one.
// It has its own lock, so assembling it never holds up the rooms.
class LobbyList {
public:
    // The most bytes a page may have; a page also holds at most MAX_ROOMS_PER_UPDATE rooms.
    static constexpr std::size_t PAGE_BYTES = 16 * 1024;
    using Pages = std::shared_ptr<const std::vector<SharedBytes>>;

    // Lists (or, when removed, unlists) a room and returns the one-room update for the lobby.
    SharedBytes Update(const std::string& name, const platform::wire::Hashtable& description,
                       bool removed);
    // Every listed room, as pages.
    Pages AllPages();
    // About how many pages the list has now; cheap.
    std::size_t PageCount() const { return m_nPageCount.load(); }
    void Clear();

private:
    static SharedBytes PageOf(const std::vector<const platform::wire::Bytes*>& rooms);

    std::mutex m_Mutex;
    std::map<std::string, platform::wire::Bytes> m_Rooms;  // encoded descriptions
    std::size_t m_nRoomBytes = 0;
    Pages m_Pages;  // null after a change
    std::atomic<std::size_t> m_nPageCount{0};
};

}  // namespace roomserver
