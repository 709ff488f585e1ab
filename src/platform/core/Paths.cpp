/*
 * Works out the game's four per-user folders, reading the environment on each call and creating
 * nothing on disk.
 */
#include "platform/core/Paths.h"

#include <cstdlib>

namespace platform {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path Base(const char* variable, const char* fallbackUnderHome) {
    // An empty or relative value falls through: XDG_STATE_HOME=state with HOME=/home/u gives
    // /home/u/.local/state.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return std::filesystem::path(value);
    }
    const char* home = std::getenv("HOME");
    // Without HOME the system's temporary folder is the root, so a path always comes back.
    std::filesystem::path root = (home != nullptr && home[0] != '\0')
                                     ? std::filesystem::path(home)
                                     : std::filesystem::temp_directory_path();
    return root / fallbackUnderHome;
}

}  // namespace

std::filesystem::path Paths::DataDir() {
    return Base("XDG_DATA_HOME", ".local/share") / "napoleon";
}
std::filesystem::path Paths::StateDir() {
    return Base("XDG_STATE_HOME", ".local/state") / "napoleon";
}
std::filesystem::path Paths::CacheDir() { return Base("XDG_CACHE_HOME", ".cache") / "napoleon"; }
std::filesystem::path Paths::ConfigDir() {
    return Base("XDG_CONFIG_HOME", ".config") / "napoleon";
}

}  // namespace platform
