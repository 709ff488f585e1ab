/*
 * Turns text into a checked window size and back, and keeps that text under one key of the
 * preferences store. Load puts the stored string through the same Parse that checks any other
 * text, and Save clamps before it writes, so a string written by Save is one that Load accepts.
 */
#include "app/WindowSize.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"

namespace {

// Five digits reach 99999 at most, so from_chars in ParseSide cannot overflow an int and its
// result needs no check.
constexpr std::size_t kMaxDigits = 5;

// A side of 1 to 5 decimal digits, nothing else.
std::optional<int> ParseSide(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxDigits ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}  // namespace

std::optional<WindowSize> WindowSize::Parse(std::string_view text, std::string& error) {
    const std::size_t x = text.find('x');
    const std::optional<int> width =
        x == std::string_view::npos ? std::nullopt : ParseSide(text.substr(0, x));
    // The split is at the first 'x', so a second one falls into the height: "540x960x2" leaves
    // "960x2", which ParseSide refuses.
    const std::optional<int> height =
        x == std::string_view::npos ? std::nullopt : ParseSide(text.substr(x + 1));
    if (!width || !height) {
        // Only the first 40 bytes are quoted, which keeps the message short for long input.
        const std::string shown(text.substr(0, 40));
        error = "expected WIDTHxHEIGHT in points, such as 540x960, not '" + shown + "'";
        return std::nullopt;
    }
    const auto inRange = [](int side) { return side >= kMinSide && side <= kMaxSide; };
    if (!inRange(*width) || !inRange(*height)) {
        error = "each side must be between " + std::to_string(kMinSide) + " and " +
                std::to_string(kMaxSide) + " points, not " + std::string(text);
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

std::string WindowSize::ToString() const {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::optional<WindowSize> WindowSize::Load(const platform::PreferencesStore& store) {
    const std::optional<std::string> stored = store.FindString(KEY);
    if (!stored) {
        return std::nullopt;
    }
    std::string error;
    std::optional<WindowSize> size = Parse(*stored, error);
    if (!size) {
        platform::Log::Error(std::string(KEY) + "は不正: " + error);
    }
    return size;
}

void WindowSize::Save(platform::PreferencesStore& store, WindowSize size) {
    size.width = std::clamp(size.width, kMinSide, kMaxSide);
    size.height = std::clamp(size.height, kMinSide, kMaxSide);
    store.SetString(KEY, size.ToString());
}
