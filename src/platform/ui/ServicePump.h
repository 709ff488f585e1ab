#pragma once

#include "platform/engine/Component.h"

namespace platform {

// Delivers the device services' queued callbacks (advertising) and advances the audio
// backend's clock once per frame, on the frame thread. Put one on a scene-surviving node.
class ServicePump : public Component {
protected:
    void Update() override;
    bool IdleThisFrame() const override;
};

}  // namespace platform
