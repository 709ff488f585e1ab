#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/room/PlayerPropertiesExtensions.h"
#include "platform/room/RoomClient.h"
#include "platform/room/SyncValueCodec.h"

namespace platform::room {

// One value in a player's properties that only that player's own device writes. The owning
// device reads its own cache; the others read the player's table.
template <typename T, typename Codec = SyncValueCodec<T>>
class SyncPlayerProperty {
public:
    // Never reads the table: the cache starts at the start value.
    SyncPlayerProperty(RoomClient& room, int32_t player, std::string key, T initialValue)
        : player(player),
          key(std::move(key)),
          initialValue(std::move(initialValue)),
          mineValue(this->initialValue),
          m_pRoom(&room) {}

    T Get() const {
        if (IsLocal()) {
            return mineValue;
        }
        return PlayerPropertiesExtensions::Get<T, Codec>(*m_pRoom, player, key, initialValue);
    }

    void Set(const T& value) {
        if (!IsLocal()) {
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
        if (!IsLocal()) {
            mineValue = Get();
        }
    }

    // The actor number of the player whose table holds the value.
    int32_t player;
    std::string key;
    T initialValue;
    T mineValue;

private:
    bool IsLocal() const { return m_pRoom->InRoom() && player == m_pRoom->LocalActorNumber(); }

    RoomClient* m_pRoom;
};

}  // namespace platform::room
