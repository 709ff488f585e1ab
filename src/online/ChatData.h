#pragma once

#include <string>

#include "match/Player.h"

// One chat line on its way through the master client to every member. The online player
// knows it as OL_Player::ChatData.
struct ChatData {
    // At most 30 UTF-16 code units; the sender cuts it.
    std::string m_strMessage;
    // The sender's seat.
    Player::E_PLAYER m_ePlayer = Player::E_PLAYER::NUM;

    bool operator==(const ChatData&) const = default;
};
