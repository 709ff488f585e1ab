/*
 * Measures real frame durations and paces frames: BeginFrame stamps the start, and EndFrame sleeps
 * until one frame period after that stamp, so time spent working shortens the sleep.
 */
#include "platform/engine/Clocks.h"

#include <algorithm>
#include <thread>

#include "platform/engine/Time.h"

namespace platform {

double RealClock::BeginFrame() {
    const Clock::time_point now = Clock::now();
    if (!m_bStarted) {
        m_bStarted = true;
        m_frameStart = now;
        return 0.0;
    }
    const double elapsed = std::chrono::duration<double>(now - m_frameStart).count();
    m_frameStart = now;
    return std::clamp(elapsed, 0.0, 0.1);
}

void RealClock::EndFrame() {
    // At least 1, so the period below stays finite.
    const int fps = std::max(1, Time::targetFrameRate());
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(m_frameStart + frame);
}

}  // namespace platform
