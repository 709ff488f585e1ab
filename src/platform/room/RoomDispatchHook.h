#pragma once

#include "platform/engine/Backends.h"
#include "platform/room/RoomClient.h"

namespace platform::room {

// Hooks a room client into the engine's frame: its Dispatch runs as the frame's last step.
// Header-only, so the room library itself does not depend on the engine; whoever includes
// this links napoleon_engine. The client must outlive the hook (remove it first).
//   int id = engine.AddDispatchHook(MakeDispatchHook(client));
//   ...
//   engine.RemoveDispatchHook(id);
inline DispatchHook MakeDispatchHook(RoomClient& client) {
    DispatchHook hook;
    hook.dispatch = [&client] { client.Dispatch(); };
    // While connected, traffic may arrive at any moment: a turbo jump must not skip it.
    hook.hasPendingWork = [&client] {
        return client.State() != E_CLIENT_STATE::DISCONNECTED || client.PendingCount() > 0;
    };
    return hook;
}

}  // namespace platform::room
