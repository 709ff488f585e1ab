#pragma once

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/room/RoomClient.h"
#include "platform/room/RoomPropertiesExtensions.h"
#include "platform/room/SyncRoomPropertyBase.h"
#include "platform/room/SyncValueCodec.h"

namespace platform::room {

// One room property that only the master client writes. The master client reads its own
// cache, so it sees its writes in the same frame; the others read the room, and their cache
// (refreshed by Sync) is what they continue from if they become master client.
template <typename T, typename Codec = SyncValueCodec<T>>
class SyncRoomProperty final : public SyncRoomPropertyBase {
public:
    SyncRoomProperty(RoomClient& room, std::string key, T initialValue, T nullValue, bool sync)
        : SyncRoomPropertyBase(std::move(key)),
          initialValue(std::move(initialValue)),
          masterClientValue(this->initialValue),
          nullValue(std::move(nullValue)),
          m_pRoom(&room) {
        if (sync) {
            SyncRoomProperty::Sync();
        }
    }
    SyncRoomProperty(RoomClient& room, std::string key, T initialValue_nullValue, bool sync)
        : SyncRoomProperty(room, std::move(key), initialValue_nullValue, initialValue_nullValue,
                           sync) {}

    T Get() const {
        if (m_pRoom->IsMasterClient()) {
            return masterClientValue;
        }
        if (!m_pRoom->InRoom()) {
            return nullValue;
        }
        return RoomPropertiesExtensions::Get<T, Codec>(*m_pRoom, key, initialValue);
    }

    void Set(const T& value) {
        if (!m_pRoom->IsMasterClient()) {
            Log::Error(key + "のプロパティはセットできない");
            return;
        }
        // Only changes go out: a write of the value that this device last wrote and that
        // the room already holds would change nothing, and the steps write their flags on
        // every step whether they changed or not.
        if (Codec::ToValue(masterClientValue) == Codec::ToValue(value) &&
            RoomPropertiesExtensions::Holds<T, Codec>(*m_pRoom, key, value)) {
            return;
        }
        masterClientValue = value;
        RoomPropertiesExtensions::Set<T, Codec>(*m_pRoom, key, value);
    }

    void Sync() override {
        if (!m_pRoom->IsMasterClient()) {
            masterClientValue = Get();
        }
    }

    // Read while the room holds no T under the key.
    T initialValue;
    // The master client's last write, or here the last value seen in the room.
    T masterClientValue;
    // Read by a device that is in no room.
    T nullValue;

private:
    RoomClient* m_pRoom;
};

}  // namespace platform::room
