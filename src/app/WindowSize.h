#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class PreferencesStore;
}

// The window's size in points, as given by `--window WxH` and kept in the preferences between
// runs (one key of the desktop program, beside the game's records).
struct WindowSize {
    static constexpr int kMinSide = 200;
    static constexpr int kMaxSide = 8192;
    static constexpr const char* KEY = "Desktop::WINDOW_SIZE";

    int width = 0;
    int height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;

    // "WIDTHxHEIGHT" in decimal digits, each side within kMinSide..kMaxSide; none otherwise,
    // with the reason in `error`.
    static std::optional<WindowSize> Parse(std::string_view text, std::string& error);
    std::string ToString() const;

    // The stored size; none when there is none or it is not a valid size (it is then left
    // alone and the default is used).
    static std::optional<WindowSize> Load(const platform::PreferencesStore& store);
    // Stores the size, each side brought into range first.
    static void Save(platform::PreferencesStore& store, WindowSize size);
};
