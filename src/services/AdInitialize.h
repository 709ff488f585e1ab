#pragma once

// Starts the advertising service once per program run. The service delivers its events in the
// frame loop (the resident service pump), so callbacks run on the game's thread.
class AdInitialize {
public:
    static void Initialize();

    static inline bool initialized = false;
};
