#pragma once

#include <chrono>

#include "platform/engine/Backends.h"

namespace platform {

// The window's clock: frames paced at the target frame rate (Time::targetFrameRate, 60 by
// default) by sleeping at the end of each frame; a frame's duration is the measured time since
// the previous one, at most 1/10 s (a stall does not make everything jump).
class RealClock : public ClockSource {
public:
    double BeginFrame() override;
    void EndFrame() override;

private:
    using Clock = std::chrono::steady_clock;
    bool m_bStarted = false;
    Clock::time_point m_frameStart{};
};

// The headless clock: every frame lasts exactly `step` seconds (1/60 by default). With turbo on,
// the engine may skip frames in which nothing can happen (Engine::RunFrame).
class VirtualClock : public ClockSource {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : m_step(step) {}
    double BeginFrame() override { return m_step; }
    bool AllowsTurbo() const override { return m_bTurbo; }
    double FixedStep() const override { return m_step; }

    void SetStep(double step) { m_step = step > 0.0 ? step : m_step; }
    void SetTurbo(bool turbo) { m_bTurbo = turbo; }
    bool turbo() const { return m_bTurbo; }

private:
    double m_step;
    bool m_bTurbo = false;
};

}  // namespace platform
