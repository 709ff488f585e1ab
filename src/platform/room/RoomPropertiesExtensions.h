#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/room/RoomClient.h"
#include "platform/room/SyncValueCodec.h"

namespace platform::room {

// Typed access to the room's custom properties and the keys under which the online match
// keeps its shared state there. Reads see the table as this device last received it; every
// write goes out at once as an update of that single key.
class RoomPropertiesExtensions {
public:
    static constexpr const char* KEY_OL_GameController_Phase = "OLGC_Phase";
    static constexpr const char* KEY_OL_GameController_GameSpeed = "OLGC_GS";
    static constexpr const char* KEY_OL_GameController_RuleSetting = "OLGC_RS";
    static constexpr const char* KEY_OL_GameController_ShuffledCards = "OLGC_SC";
    static constexpr const char* KEY_OL_GC_Declaration_Exec = "OLGC_D_Exec";
    static constexpr const char* KEY_OL_GC_Declaration_Phase = "OLGC_D_Phase";
    static constexpr const char* KEY_OL_GC_Declaration_First = "OLGC_D_First";
    static constexpr const char* KEY_OL_GC_Declaration_Operator = "OLGC_D_Operator";
    static constexpr const char* KEY_OL_GC_Declaration_ExecuteAI = "OLGC_D_ExecuteAI";
    static constexpr const char* KEY_OL_GC_Declaration_ListDeclare = "OLGC_D_ListDeclare";
    static constexpr const char* KEY_OL_GC_SelectAdjutantCard_Exec = "OLGC_SA_Exec";
    static constexpr const char* KEY_OL_GC_SelectAdjutantCard_Phase = "OLGC_SA_Phase";
    static constexpr const char* KEY_OL_GC_SelectAdjutantCard_AdjutantCardID =
        "OLGC_SA_AdjutantCardID";
    static constexpr const char* KEY_OL_GC_SelectAdjutantCard_ExecuteAI = "OLGC_SA_ExecuteAI";
    static constexpr const char* KEY_OL_GC_SelectNapoleonHand_Exec = "OLGC_SN_Exec";
    static constexpr const char* KEY_OL_GC_SelectNapoleonHand_Phase = "OLGC_SN_Phase";
    // The key's spelling is part of the protocol.
    static constexpr const char* KEY_OL_GC_SelectNapoleonHand_SelectedDiscardCards =
        "OLGC_SN_Dicard";
    static constexpr const char* KEY_OL_GC_SelectNapoleonHand_ExecuteAI = "OLGC_SN_ExecuteAI";
    static constexpr const char* KEY_OL_GC_Trick_Exec = "OLGC_T_Exec";
    static constexpr const char* KEY_OL_GC_Trick_Phase = "OLGC_T_Phase";
    static constexpr const char* KEY_OL_GC_Trick_First = "OLGC_T_First";
    static constexpr const char* KEY_OL_GC_Trick_Operator = "OLGC_T_Operator";
    static constexpr const char* KEY_OL_GC_Trick_PreviousTrickWinner = "OLGC_T_PTW";
    static constexpr const char* KEY_OL_GC_Trick_ExecuteAI = "OLGC_T_ExecuteAI";
    static constexpr const char* KEY_OL_GC_Trick_ListUseCard = "OLGC_T_ListUseCard";

    // initValue when the room (or this device's view of it) holds no T under the name.
    template <typename T, typename Codec = SyncValueCodec<T>>
    static T Get(const RoomClient& room, const std::string& name, const T& initValue) {
        const Value* value = Find(room, name);
        if (value == nullptr) {
            return initValue;
        }
        return Codec::FromValue(*value).value_or(initValue);
    }

    // The room, as this device last received it, holds exactly this value under the name.
    template <typename T, typename Codec = SyncValueCodec<T>>
    static bool Holds(const RoomClient& room, const std::string& name, const T& value) {
        const Value* held = Find(room, name);
        const auto encoded = Codec::ToValue(value);
        return held != nullptr && encoded && *held == *encoded;
    }

    // Sends at once; the room service refuses it unless this device is the master client.
    template <typename T, typename Codec = SyncValueCodec<T>>
    static void Set(RoomClient& room, const std::string& name, const T& value) {
        auto encoded = Codec::ToValue(value);
        if (!encoded) {
            Log::Error(name + "は無効");
            return;
        }
        table().Set(name, std::move(*encoded));
        UpdateCustomProperties(room);
    }

private:
    static const Value* Find(const RoomClient& room, const std::string& name);
    static void UpdateCustomProperties(RoomClient& room);
    // The pending changes; holds at most one entry between a Set and its send.
    static Hashtable& table();
};

}  // namespace platform::room
