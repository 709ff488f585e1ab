/*
 * Reads the current engine's frame clock, narrowing most values to float, and lets callers change
 * only the time scale and target frame rate, which is a no-op when no engine runs.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace platform {

namespace {
// Lives for the whole program because Clock() returns a reference to it.
const Engine::FrameClock kNoClock{};

const Engine::FrameClock& Clock() {
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->frameClock() : kNoClock;
}
}  // namespace

float Time::time() {
    return static_cast<float>(Clock().time);
}
double Time::timeAsDouble() {
    return Clock().time;
}
float Time::deltaTime() {
    return static_cast<float>(Clock().deltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Clock().unscaledDeltaTime);
}
float Time::timeScale() {
    return static_cast<float>(Clock().timeScale);
}
int64_t Time::frameCount() {
    return Clock().frameCount;
}
int Time::targetFrameRate() {
    return Clock().targetFrameRate;
}

void Time::SetTimeScale(float scale) {
    if (Engine* engine = Engine::Current()) {
        // The comparison is false for NaN too, so that also becomes 0.
        engine->frameClock().timeScale = scale > 0.0f ? scale : 0.0;
    }
}

void Time::SetTargetFrameRate(int fps) {
    if (Engine* engine = Engine::Current()) {
        // Zero and negative rates fall back to 60.
        engine->frameClock().targetFrameRate = fps > 0 ? fps : 60;
    }
}

}  // namespace platform
