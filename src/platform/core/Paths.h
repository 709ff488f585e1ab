#pragma once

#include <filesystem>

namespace platform {

// The XDG base directories of the game, each ending in "napoleon". Folders are not created
// here; the writer creates what it needs.
class Paths {
public:
    static std::filesystem::path DataDir();    // $XDG_DATA_HOME/napoleon (preferences)
    static std::filesystem::path StateDir();   // $XDG_STATE_HOME/napoleon (logs, analytics)
    static std::filesystem::path CacheDir();   // $XDG_CACHE_HOME/napoleon (screenshots)
    static std::filesystem::path ConfigDir();  // $XDG_CONFIG_HOME/napoleon (settings)
};

}  // namespace platform
