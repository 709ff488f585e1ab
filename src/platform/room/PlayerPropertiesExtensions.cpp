/*
 * Finds members' custom properties and sends changes through one process-wide pending table.
 */
#include "platform/room/PlayerPropertiesExtensions.h"

namespace platform::room {

const Value* PlayerPropertiesExtensions::Find(const RoomClient& room, int32_t player,
                                              const std::string& name) {
    const RoomPlayer* known = room.GetPlayer(player);
    return known == nullptr ? nullptr : known->m_CustomProperties.Find(name);
}

void PlayerPropertiesExtensions::UpdateCustomProperties(RoomClient& room, int32_t player) {
    if (table().Empty()) {
        return;
    }
    room.SetPlayerProperties(player, table());
    // Cleared even when the room client turned the update down, so a failed change never rides
    // along with the next one.
    table().Clear();
}

Hashtable& PlayerPropertiesExtensions::table() {
    static Hashtable pending;
    return pending;
}

}  // namespace platform::room
