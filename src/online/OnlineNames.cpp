/*
 * Checks and shortens names before they go to the room service.
 */
#include "online/OnlineNames.h"

#include <algorithm>

#include "framework/text/Defines.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"
#include "platform/wire/Codec.h"
#include "save/SD_User.h"

bool OnlineNames::IsSendable(std::string_view name) {
    // Bytes of multi-byte UTF-8 characters are 0x80 or higher; the unsigned cast keeps them from
    // looking like control characters where char is signed.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    return name.size() <= MAX_NAME_BYTES && !control && platform::wire::Codec::IsValidUtf8(name);
}

std::string OnlineNames::Nickname(const std::string& storedName) {
    const auto maxUnits = static_cast<std::size_t>(Defines::Game::MAX_NAME_LENGTH);
    const std::string name = platform::Utf16::Left(storedName, maxUnits);
    // The uncut text is checked too, since the cut name alone would not show malformed bytes
    // beyond the cut.
    if (!platform::wire::Codec::IsValidUtf8(storedName) || !IsSendable(name)) {
        platform::Log::Error("PLAYER_NAMEは不正");
        return SD_User::DEFAULT_PLAYER_NAME;
    }
    if (name.size() != storedName.size()) {
        platform::Log::Error("PLAYER_NAMEは範囲外");
    }
    return name;
}
