/*
 * Brings cached room properties up to date after a change notice by matching its keys to the
 * owner's wrappers.
 */
#include "platform/room/SyncRoomPropertyBase.h"

namespace platform::room {

void SyncRoomPropertyBase::SyncChanged(const std::vector<SyncRoomPropertyBase*>& list,
                                       const wire::Hashtable& changed) {
    for (const wire::Entry& entry : changed.Entries()) {
        const auto* name = std::get_if<std::string>(&entry.m_Key);
        if (name == nullptr) {
            continue;
        }
        for (SyncRoomPropertyBase* property : list) {
            if (property->KEY() == *name) {
                // SyncRoomProperty rereads the room, not this entry, so the room must already hold
                // the change.
                property->Sync();
                break;
            }
        }
    }
}

}  // namespace platform::room
