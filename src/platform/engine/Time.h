#pragma once

#include <cstdint>

namespace platform {

// The frame clock of the running engine (Engine::Current()). Every value is fixed for the whole
// frame: it changes only when the next frame begins. Without an engine every read is 0 (and the
// time scale 1).
//
// time() is the scaled time since the engine started (0 before the first frame); deltaTime()
// the scaled duration of the current frame. A time scale of 0 stops scaled time (and every wait
// on seconds) while frames still run.
class Time {
public:
    static float time();
    static double timeAsDouble();  // the same clock without float rounding
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static int64_t frameCount();            // frames begun so far (1 during the first frame)
    static int targetFrameRate();           // 60 unless set
    static void SetTargetFrameRate(int fps);
};

}  // namespace platform
