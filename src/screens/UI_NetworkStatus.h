#pragma once

#include <cstdint>

#include "online/OnlineDisconnectView.h"

namespace platform {
class Image;
}

// The small indicator that turns while the device is in online play. One instance lives for
// the whole program once a lobby has made it; the waiting room shows it, the routing scene and
// the end of a connection hide it.
class UI_NetworkStatus : public OnlineDisconnectView {
public:
    static constexpr float cfAnimeTime = 0.5f;
    static constexpr int32_t cnAnimeSteps = 5;

    static inline UI_NetworkStatus* INSTANCE = nullptr;

    // The indicator at `node` (a top-level node of the scene that makes it).
    static UI_NetworkStatus& Build(platform::Node& node);

    platform::Image* m_Image = nullptr;
    float m_fStepTimer = 0.0f;
    int32_t m_nAnime = 0;

    // Shows or hides it and starts its turn from the beginning.
    void Valid(bool bActive);
    void ResetOnDisconnect() override { Valid(false); }

    ~UI_NetworkStatus() override;

protected:
    void Start() override;
    void Update() override;
};
