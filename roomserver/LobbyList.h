#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Peer.h"
#include "platform/wire/Value.h"

namespace roomserver {

// The lobby: its members and its view of the listed rooms, each description encoded once when
// its room changes. The full list, as ROOM_LIST_UPDATE pages, is assembled from those encodings
// only when a member joins after a change, and the same pages are shared by everyone who joins
// until the next one. It has its own lock, taken under the state lock (shared or exclusive) and
// under a room's lock, never the other way round: joining and leaving the lobby hold up no room.
class LobbyList {
public:
    // The most bytes a page may have; a page also holds at most MAX_ROOMS_PER_UPDATE rooms.
    static constexpr std::size_t PAGE_BYTES = 16 * 1024;
    using Pages = SharedFrames;

    // Lists (or, when removed, unlists) a room and sends the one-room update to every member.
    // Returns how many frames it sent.
    std::size_t Update(const std::string& name, const platform::wire::Hashtable& description,
                       bool removed);
    // A new member is sent `joined`, then every listed room as pages; no update falls between
    // them or before. Returns how many frames it sent.
    std::size_t Join(uint64_t id, std::shared_ptr<IPeer> peer, const SharedBytes& joined);
    void Leave(uint64_t id);
    // Every listed room, as pages.
    Pages AllPages();
    // About how many pages the list has now; cheap.
    std::size_t PageCount() const { return m_nPageCount.load(); }
    void Clear();

private:
    Pages PagesLocked();
    static SharedBytes PageOf(const std::vector<const platform::wire::Bytes*>& rooms);

    std::mutex m_Mutex;
    std::map<std::string, platform::wire::Bytes> m_Rooms;  // encoded descriptions
    std::size_t m_nRoomBytes = 0;
    Pages m_Pages;  // null after a change
    std::unordered_map<uint64_t, std::shared_ptr<IPeer>> m_Members;
    std::atomic<std::size_t> m_nPageCount{0};
};

}  // namespace roomserver
