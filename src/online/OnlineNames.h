#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The shape of the names that travel to the room service (room names typed in the lobby, the
// user's nickname from the saved record): the server refuses control characters, malformed
// UTF-8 and names longer than its byte limit, so they are checked before they are sent.
class OnlineNames {
public:
    // The room server's default limit for nicknames and room names.
    static constexpr std::size_t MAX_NAME_BYTES = 64;

    // Valid UTF-8, no control character, at most MAX_NAME_BYTES bytes (empty is allowed).
    static bool IsSendable(std::string_view name);
    // The record's name cut to Defines::Game::MAX_NAME_LENGTH UTF-16 units; the default name
    // (with an error line) when the stored text is not sendable at all.
    static std::string Nickname(const std::string& storedName);
};
