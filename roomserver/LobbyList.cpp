/*
 * Keeps each listed room's encoded description and turns these into frames for the lobby's
 * members. A change goes out at once as a one-room frame, while a joiner gets the whole list as
 * pages. Update drops the cached pages, and the next Join or AllPages has PagesLocked build them
 * again. One mutex covers the rooms, pages and members, so a joiner neither misses a change nor
 * gets it out of order.
 */
#include "LobbyList.h"

#include "platform/wire/Codec.h"

namespace roomserver {

using platform::wire::Bytes;
using platform::wire::Codec;
using platform::wire::E_OP;
using platform::wire::Protocol;

namespace {

// op and count, ahead of the values.
constexpr std::size_t kHeaderBytes = 2;

}  // namespace

std::size_t LobbyList::Update(const std::string& name, const platform::wire::Hashtable& description,
                              bool removed) {
    auto encoded = Codec::EncodeValue(platform::wire::Value(description));
    if (!encoded) {
        return 0;
    }
    // PageOf copies the bytes, so encoded can still be moved into the map below.
    const auto update = PageOf({&*encoded});
    std::lock_guard lock(m_Mutex);
    auto it = m_Rooms.find(name);
    // Taking the old size out first keeps a relisted room from counting twice: 300 bytes replaced
    // by 320 raise the total by 20.
    if (it != m_Rooms.end()) {
        m_nRoomBytes -= it->second.size();
        m_Rooms.erase(it);
    }
    if (!removed) {
        m_nRoomBytes += encoded->size();
        m_Rooms.emplace(name, std::move(*encoded));
    }
    m_Pages.reset();
    // Pages are mostly full by count; long names only make them more.
    m_nPageCount.store((m_Rooms.size() + Protocol::MAX_ROOMS_PER_UPDATE - 1) /
                           Protocol::MAX_ROOMS_PER_UPDATE +
                       m_nRoomBytes / PAGE_BYTES);
    for (const auto& [id, peer] : m_Members) {
        peer->Send(update);
    }
    return m_Members.size();
}

std::size_t LobbyList::Join(uint64_t id, std::shared_ptr<IPeer> peer, const SharedBytes& joined) {
    std::lock_guard lock(m_Mutex);
    const Pages pages = PagesLocked();
    peer->Send(joined);
    if (!pages->empty()) {
        peer->SendAll(pages);
    }
    m_Members[id] = std::move(peer);
    return 1 + pages->size();
}

void LobbyList::Leave(uint64_t id) {
    std::lock_guard lock(m_Mutex);
    m_Members.erase(id);
}

LobbyList::Pages LobbyList::AllPages() {
    std::lock_guard lock(m_Mutex);
    return PagesLocked();
}

LobbyList::Pages LobbyList::PagesLocked() {
    if (m_Pages) {
        return m_Pages;
    }
    auto pages = std::make_shared<std::vector<SharedBytes>>();
    std::vector<const Bytes*> page;
    std::size_t bytes = kHeaderBytes;
    for (const auto& [name, encoded] : m_Rooms) {
        // A description too big for a page still goes out, alone, because an empty page is never
        // closed. Otherwise 16,002 bytes plus a room of 500 would pass 16,384, so that room starts
        // the next page at 2 + 500.
        if (!page.empty() && (page.size() == Protocol::MAX_ROOMS_PER_UPDATE ||
                              bytes + encoded.size() > PAGE_BYTES)) {
            pages->push_back(PageOf(page));
            page.clear();
            bytes = kHeaderBytes;
        }
        page.push_back(&encoded);
        bytes += encoded.size();
    }
    if (!page.empty()) {
        pages->push_back(PageOf(page));
    }
    // An empty list is cached as an empty vector, not null, so Join can dereference it.
    m_Pages = std::move(pages);
    return m_Pages;
}

void LobbyList::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Rooms.clear();
    m_nRoomBytes = 0;
    m_Pages.reset();
    m_Members.clear();
    m_nPageCount.store(0);
}

SharedBytes LobbyList::PageOf(const std::vector<const Bytes*>& rooms) {
    // The frame layout is op, count, values: the values are the descriptions as encoded.
    Bytes frame;
    frame.push_back(static_cast<uint8_t>(E_OP::ROOM_LIST_UPDATE));
    frame.push_back(static_cast<uint8_t>(rooms.size()));
    for (const Bytes* room : rooms) {
        frame.insert(frame.end(), room->begin(), room->end());
    }
    return std::make_shared<const Bytes>(std::move(frame));
}

}  // namespace roomserver
