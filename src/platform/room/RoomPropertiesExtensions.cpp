/*
 * Finds properties in the current room and sends changes: the header's Set fills one static table,
 * which UpdateCustomProperties sends and empties.
 */
#include "platform/room/RoomPropertiesExtensions.h"

namespace platform::room {

const Value* RoomPropertiesExtensions::Find(const RoomClient& room, const std::string& name) {
    const RoomState* state = room.CurrentRoom();
    return state == nullptr ? nullptr : state->m_CustomProperties.Find(name);
}

void RoomPropertiesExtensions::UpdateCustomProperties(RoomClient& room) {
    if (table().Empty()) {
        return;
    }
    room.SetRoomProperties(table());
    // Emptied even if the request was refused, so no old key joins the next Set.
    table().Clear();
}

Hashtable& RoomPropertiesExtensions::table() {
    static Hashtable pending;
    return pending;
}

}  // namespace platform::room
