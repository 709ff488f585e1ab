#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/room/PlayerPropertiesExtensions.h"
#include "platform/room/RoomClient.h"
#include "platform/room/SyncValueCodec.h"

namespace platform::room {

// One value in a player's properties that only the master client writes (a seat, say). Like
// a room property, the master client reads its cache and the others the player's table, and
// a device that becomes master client continues from the value its last Sync saw.
template <typename T, typename Codec = SyncValueCodec<T>>
class SyncPlayerPropertyByMasterClient {
public:
    SyncPlayerPropertyByMasterClient(RoomClient& room, int32_t player, std::string key,
                                     T initialValue, bool sync)
        : player(player),
          key(std::move(key)),
          initialValue(std::move(initialValue)),
          mineValue(this->initialValue),
          m_pRoom(&room) {
        if (sync) {
            Sync();
        }
    }

    const std::string& KEY() const { return key; }

    T Get() const {
        if (m_pRoom->IsMasterClient()) {
            return mineValue;
        }
        return PlayerPropertiesExtensions::Get<T, Codec>(*m_pRoom, player, key, initialValue);
    }

    void Set(const T& value) {
        if (!m_pRoom->IsMasterClient()) {
            Log::Error(key + "のプロパティはセットできない");
            return;
        }
        // Only changes go out (see SyncRoomProperty::Set).
        if (Codec::ToValue(mineValue) == Codec::ToValue(value) &&
            PlayerPropertiesExtensions::Holds<T, Codec>(*m_pRoom, player, key, value)) {
            return;
        }
        mineValue = value;
        PlayerPropertiesExtensions::Set<T, Codec>(*m_pRoom, player, key, value);
    }

    void Sync() {
        if (!m_pRoom->IsMasterClient()) {
            mineValue = Get();
        }
    }

    // The actor number of the player whose table holds the value.
    int32_t player;
    std::string key;
    T initialValue;
    T mineValue;

private:
    RoomClient* m_pRoom;
};

}  // namespace platform::room
