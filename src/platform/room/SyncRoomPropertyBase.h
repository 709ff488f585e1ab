#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/wire/Value.h"

namespace platform::room {

// A room-property wrapper as its owner's change dispatch sees it: a key and a way to refresh
// the cached value from the room.
class SyncRoomPropertyBase {
public:
    explicit SyncRoomPropertyBase(std::string key) : key(std::move(key)) {}
    virtual ~SyncRoomPropertyBase() = default;

    const std::string& KEY() const { return key; }
    virtual void Sync() = 0;

    // An owner's handling of the room's change notification: for each changed text key, the
    // first wrapper of the list with that key syncs. Keys of other owners are ignored.
    static void SyncChanged(const std::vector<SyncRoomPropertyBase*>& list,
                            const wire::Hashtable& changed);

protected:
    std::string key;
};

}  // namespace platform::room
