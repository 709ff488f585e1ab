#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/room/RoomTypes.h"

// The rooms of the lobby that may be joined, keyed by name, as the room-list updates left
// them. Iteration follows the map (room names in byte order); nobody sorts it further.
class RoomList {
public:
    using RoomInfo = platform::room::RoomInfo;
    using Map = std::map<std::string, RoomInfo>;

    // An open, visible, listed room is stored under its name (replacing the older description);
    // any other description removes its name. A description with no name or an impossible
    // player count is refused with an error line and changes nothing.
    void Update(const std::vector<RoomInfo>& changed);
    // The index-th description in iteration order; none (with an error line) outside the list.
    std::optional<RoomInfo> Get(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(dictionary.size()); }
    void Clear() { dictionary.clear(); }
    // Exact-name lookup.
    std::optional<RoomInfo> TryGetRoomInfo(const std::string& roomName) const;

    // Enumeration over the descriptions.
    class const_iterator {
    public:
        explicit const_iterator(Map::const_iterator it) : m_It(it) {}
        const RoomInfo& operator*() const { return m_It->second; }
        const RoomInfo* operator->() const { return &m_It->second; }
        const_iterator& operator++() {
            ++m_It;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_It == other.m_It; }

    private:
        Map::const_iterator m_It;
    };
    const_iterator begin() const { return const_iterator(dictionary.begin()); }
    const_iterator end() const { return const_iterator(dictionary.end()); }

    Map dictionary;

private:
    static bool IsWellFormed(const RoomInfo& info);
};
