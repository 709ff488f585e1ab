#pragma once

#include <memory>
#include <vector>

#include "platform/wire/Protocol.h"
#include "platform/wire/Value.h"

namespace roomserver {

using SharedBytes = std::shared_ptr<const platform::wire::Bytes>;
using SharedFrames = std::shared_ptr<const std::vector<SharedBytes>>;

// What the core needs of a connection: queue frames, and close after the queued frames.
// These only queue work and return at once, so the core may call them under its locks.
class IPeer {
public:
    virtual ~IPeer() = default;
    virtual void Send(SharedBytes frame) = 0;
    // Several frames in their order; a transport may hand them over in one go.
    virtual void SendAll(const SharedFrames& frames) {
        for (const SharedBytes& frame : *frames) {
            Send(frame);
        }
    }
    virtual void Close(platform::wire::E_DISCONNECT_CAUSE cause) = 0;
};

}  // namespace roomserver
