#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The one uniform integer generator of the process. The game never seeds it: it starts from
// NAPOLEON_SEED when that variable holds an integer, else from the system's entropy. Tests,
// the simulator and bug-report replays seed it through the platform with Seed.
class Random {
public:
    // A uniform integer in [min, max); min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    static void Seed(uint64_t seed);
    // The seed the generator last started from (for match records).
    static uint64_t CurrentSeed();
};

// A random (version 4) UUID in its 36-character lowercase text form. Drawn from the system's
// entropy, not from the game's generator, so seeding never repeats identities.
std::string NewUuid();

}  // namespace platform
