#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/room/RoomClient.h"
#include "platform/room/SyncValueCodec.h"

namespace platform::room {

// Typed access to one member's custom properties (a player is named by its actor number)
// and the keys of the online player's state there. Reads see the table as this device last
// received it; every write goes out at once as an update of that single key.
class PlayerPropertiesExtensions {
public:
    static constexpr const char* KEY_OL_Player_Phase = "OLP_Phase";
    static constexpr const char* KEY_OL_Player_E_PLAYER = "OLP_E_P";

    // initValue when the player is unknown here or holds no T under the name.
    template <typename T, typename Codec = SyncValueCodec<T>>
    static T Get(const RoomClient& room, int32_t player, const std::string& name,
                 const T& initValue) {
        const Value* value = Find(room, player, name);
        if (value == nullptr) {
            return initValue;
        }
        return Codec::FromValue(*value).value_or(initValue);
    }

    // The player's table, as this device last received it, holds exactly this value.
    template <typename T, typename Codec = SyncValueCodec<T>>
    static bool Holds(const RoomClient& room, int32_t player, const std::string& name,
                      const T& value) {
        const Value* held = Find(room, player, name);
        const auto encoded = Codec::ToValue(value);
        return held != nullptr && encoded && *held == *encoded;
    }

    // Sends at once; the room service refuses it unless the player is this device's own or
    // this device is the master client.
    template <typename T, typename Codec = SyncValueCodec<T>>
    static void Set(RoomClient& room, int32_t player, const std::string& name, const T& value) {
        auto encoded = Codec::ToValue(value);
        if (!encoded) {
            Log::Error(name + "は無効");
            return;
        }
        table().Set(name, std::move(*encoded));
        UpdateCustomProperties(room, player);
    }

private:
    static const Value* Find(const RoomClient& room, int32_t player, const std::string& name);
    static void UpdateCustomProperties(RoomClient& room, int32_t player);
    // The pending changes; holds at most one entry between a Set and its send.
    static Hashtable& table();
};

}  // namespace platform::room
