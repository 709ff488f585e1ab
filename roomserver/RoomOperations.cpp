// What happens inside one room: properties, flags, events, networked objects and remote calls.
// These run under the shared state lock and the room's own lock, so rooms run in parallel.
#include <algorithm>

#include "FrameValues.h"
#include "RoomServerCore.h"
#include "TextRules.h"
#include "platform/wire/Codec.h"

namespace roomserver {

using platform::wire::Codec;
using platform::wire::Hashtable;
using platform::wire::Value;

// Replaces the room's properties with the merged table and broadcasts what changed. The arguments
// are dereferenced unchecked, here and in the other handlers, so a frame must arrive with its
// argument count and types already verified. Holding the room lock from the master check to the
// broadcast keeps changes and their announcements in the same order.
void RoomServerCore::HandleRoomProperties(uint64_t id, Connection& c, const Frame& frame) {
    Room* room = RoomOf(c);
    if (room == nullptr) {
        Refuse(id, frame, "in no room");
        return;
    }
    std::lock_guard roomLock(room->m_Mutex);
    if (!IsMaster(c, *room)) {
        Refuse(id, frame, "only the master client sets room properties");
        return;
    }
    Hashtable merged;
    Hashtable effective;
    std::size_t bytes = 0;
    // The merge fills separate tables, so a refusal leaves the room's own as it was.
    if (!MergeChanges(room->m_Properties, *frame.m_Args[0].Get<Hashtable>(),
                      m_Config.m_nMaxRoomPropertyBytes, merged, effective, bytes)) {
        Refuse(id, frame, "room properties would exceed their limit");
        return;
    }
    room->m_Properties = std::move(merged);
    // The budget gets the difference only: going from 500 to 420 bytes adds -80. The casts come
    // first because the unsigned subtraction would wrap, and the old size must be read before it
    // is overwritten.
    m_Budget.AddState(static_cast<std::ptrdiff_t>(bytes) -
                      static_cast<std::ptrdiff_t>(room->m_nPropertyBytes));
    room->m_nPropertyBytes = bytes;
    // Removing keys that were not there changes nothing, so nobody is told.
    if (!effective.Empty()) {
        Broadcast(*room, Frame{E_OP::ROOM_PROPERTIES_CHANGED, {Int(c.m_nActor), Value(effective)}});
    }
}

void RoomServerCore::HandlePlayerProperties(uint64_t id, Connection& c, const Frame& frame) {
    Room* room = RoomOf(c);
    if (room == nullptr) {
        Refuse(id, frame, "in no room");
        return;
    }
    std::lock_guard roomLock(room->m_Mutex);
    const int32_t target = *frame.m_Args[0].Get<int32_t>();
    auto it = room->m_Members.find(target);
    if (it == room->m_Members.end()) {
        Refuse(id, frame, "no member " + std::to_string(target));
        return;
    }
    // Members may set their own properties; the master may set anyone's in the room.
    if (target != c.m_nActor && !IsMaster(c, *room)) {
        Refuse(id, frame,
               "actor " + std::to_string(c.m_nActor) + " may not set the properties of " +
                   std::to_string(target));
        return;
    }
    Hashtable merged;
    Hashtable effective;
    std::size_t bytes = 0;
    Member& member = it->second;
    if (!MergeChanges(member.m_Properties, *frame.m_Args[1].Get<Hashtable>(),
                      m_Config.m_nMaxPlayerPropertyBytes, merged, effective, bytes)) {
        Refuse(id, frame, "player properties would exceed their limit");
        return;
    }
    member.m_Properties = std::move(merged);
    m_Budget.AddState(static_cast<std::ptrdiff_t>(bytes) -
                      static_cast<std::ptrdiff_t>(member.m_nPropertyBytes));
    member.m_nPropertyBytes = bytes;
    if (!effective.Empty()) {
        Broadcast(*room, Frame{E_OP::PLAYER_PROPERTIES_CHANGED,
                               {Int(c.m_nActor), Int(target), Value(effective)}});
    }
}

void RoomServerCore::HandleRoomFlags(uint64_t id, Connection& c, const Frame& frame) {
    Room* room = RoomOf(c);
    if (room == nullptr) {
        Refuse(id, frame, "in no room");
        return;
    }
    std::lock_guard roomLock(room->m_Mutex);
    if (!IsMaster(c, *room)) {
        Refuse(id, frame, "only the master client sets the room's flags");
        return;
    }
    room->m_bOpen = *frame.m_Args[0].Get<bool>();
    room->m_bVisible = *frame.m_Args[1].Get<bool>();
    Broadcast(*room,
              Frame{E_OP::ROOM_FLAGS_CHANGED, {Value(room->m_bOpen), Value(room->m_bVisible)}});
    // Comes after the new flags are stored, since the call is handed the room itself.
    NotifyLobby(*room, false);
}

void RoomServerCore::HandleEvent(uint64_t id, Connection& c, const Frame& frame) {
    Room* room = RoomOf(c);
    if (room == nullptr) {
        Refuse(id, frame, "in no room");
        return;
    }
    std::lock_guard roomLock(room->m_Mutex);
    if (!IsMaster(c, *room)) {
        Refuse(id, frame, "only the master client raises events");
        return;
    }
    // The sender's actor number goes in between the two arguments: {a, b} from actor 3 goes out as
    // {a, 3, b}.
    Broadcast(*room, Frame{E_OP::EVENT, {frame.m_Args[0], Int(c.m_nActor), frame.m_Args[1]}});
}

void RoomServerCore::HandleInstantiate(uint64_t id, Connection& c, const Frame& frame) {
    Room* room = RoomOf(c);
    if (room == nullptr) {
        Refuse(id, frame, "in no room");
        return;
    }
    std::lock_guard roomLock(room->m_Mutex);
    const std::string& name = *frame.m_Args[0].Get<std::string>();
    if (!TextRules::ValidName(name, m_Config.m_nMaxNameBytes, false)) {
        Refuse(id, frame, "template name not accepted");
        return;
    }
    // Counted afresh from the room's objects, so there is no counter to keep in step when objects
    // go. With a limit of 10, a member owning 9 may add one more, and one owning 10 is refused.
    const auto owned =
        std::count_if(room->m_Objects.begin(), room->m_Objects.end(),
                      [&](const auto& o) { return o.second.m_nOwner == c.m_nActor; });
    if (static_cast<std::size_t>(owned) >= m_Config.m_nMaxObjectsPerMember) {
        Refuse(id, frame, "too many objects");
        return;
    }
    // Taken after the other checks, so a refused request uses up no id.
    const auto objectId = room->m_ObjectIds.Next();
    if (!objectId) {
        Refuse(id, frame, "the room has handed out every object id");
        return;
    }
    // A 5-byte name with 40 bytes of encoded data counts as 45. The figure is stored with the
    // object so that HandleDestroy gives back exactly what was added here.
    const std::size_t bytes = name.size() + Codec::EncodedSize(frame.m_Args[1]).value_or(0);
    room->m_Objects[*objectId] = NetworkObject{c.m_nActor, name, frame.m_Args[1], bytes};
    m_Budget.AddState(static_cast<std::ptrdiff_t>(bytes));
    Broadcast(*room, Frame{E_OP::OBJECT_INSTANTIATED,
                           {Int(*objectId), Int(c.m_nActor), Str(name), frame.m_Args[1]}});
}

void RoomServerCore::HandleDestroy(uint64_t id, Connection& c, const Frame& frame) {
    Room* room = RoomOf(c);
    if (room == nullptr) {
        Refuse(id, frame, "in no room");
        return;
    }
    std::lock_guard roomLock(room->m_Mutex);
    const int32_t objectId = *frame.m_Args[0].Get<int32_t>();
    auto it = room->m_Objects.find(objectId);
    // Only the owner may destroy an object; the master has no exception. A missing object and
    // someone else's get the same answer.
    if (it == room->m_Objects.end() || it->second.m_nOwner != c.m_nActor) {
        Refuse(id, frame, "no own object " + std::to_string(objectId));
        return;
    }
    // The size has to be read before erase invalidates the iterator.
    m_Budget.AddState(-static_cast<std::ptrdiff_t>(it->second.m_nBytes));
    room->m_Objects.erase(it);
    Broadcast(*room, Frame{E_OP::OBJECT_DESTROYED, {Int(objectId)}});
}

// Passes a call on an object to the room's master alone. The object must exist, but the caller
// need not own it.
void RoomServerCore::HandleRemoteCall(uint64_t id, Connection& c, const Frame& frame) {
    Room* room = RoomOf(c);
    if (room == nullptr) {
        Refuse(id, frame, "in no room");
        return;
    }
    std::lock_guard roomLock(room->m_Mutex);
    const int32_t objectId = *frame.m_Args[0].Get<int32_t>();
    const std::string& method = *frame.m_Args[1].Get<std::string>();
    if (room->m_Objects.count(objectId) == 0) {
        Refuse(id, frame, "no object " + std::to_string(objectId));
        return;
    }
    if (!TextRules::ValidName(method, m_Config.m_nMaxNameBytes, false)) {
        Refuse(id, frame, "method name not accepted");
        return;
    }
    // The sender is the actor this connection is, whatever the client might claim.
    Frame out{E_OP::REMOTE_CALL_RECEIVED, {Int(objectId), Int(c.m_nActor), Str(method)}};
    // What follows the object id and method is passed on unchanged: {7, "Open", x} from actor 3
    // becomes {7, 3, "Open", x}.
    out.m_Args.insert(out.m_Args.end(), frame.m_Args.begin() + 2, frame.m_Args.end());
    // at() throws if the master is not among the members, so m_nMaster must name a present member
    // whenever the room lock is free.
    const Member& master = room->m_Members.at(room->m_nMaster);
    SendToMember(master, out);
}

// Applies changes to a copy of current: a null value removes its key, any other sets it. On false,
// merged and effective hold refused work to be discarded, and mergedBytes is untouched.
bool RoomServerCore::MergeChanges(const Hashtable& current, const Hashtable& changes,
                                  std::size_t maxBytes, Hashtable& merged, Hashtable& effective,
                                  std::size_t& mergedBytes) const {
    merged = current;
    for (const auto& entry : changes.Entries()) {
        // A set counts as a change even if the value is the same; a removal counts only if Erase
        // reports one.
        const bool changed = entry.m_Value.IsNull()
                                 ? merged.Erase(entry.m_Key)
                                 : (merged.Set(entry.m_Key, entry.m_Value), true);
        if (changed) {
            effective.Set(entry.m_Key, entry.m_Value);
        }
    }
    // The limits are checked on the final table, not on each step, so one frame may remove keys to
    // make room for new ones. A table of exactly maxBytes still passes.
    const auto size = Codec::EncodedSize(Value(merged));
    if (!size || *size > maxBytes || merged.Size() > m_Config.m_Limits.m_nMaxTableEntries) {
        return false;
    }
    mergedBytes = *size;
    return true;
}

}  // namespace roomserver
