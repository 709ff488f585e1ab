#pragma once

#include <optional>
#include <string>

#include "platform/room/RoomTypes.h"

namespace platform::room {

// Whether the room server can be reached at all: a loopback server always can; otherwise the
// machine needs an interface that is up and has an address. A desktop has no carrier data.
class Reachability {
public:
    static E_REACHABILITY Of(const std::string& host);
    // Tests (and a headless run) can pretend the network is gone; none restores detection.
    static void SetOverride(std::optional<E_REACHABILITY> value);
};

}  // namespace platform::room
