#pragma once

#include "match/Player.h"
#include "platform/engine/Component.h"

namespace platform {
class Node;
}

// A seat of the table scene: the node "P0".."P4" carries the Player with its computer
// strategies. The seat phase finds the five by their node names.
class PlayerSeat : public platform::Component {
public:
    // Adds a seat (with the basic computer strategies) to an empty node.
    static PlayerSeat& Build(platform::Node& node);

    Player& GetPlayer() { return m_Player; }
    const Player& GetPlayer() const { return m_Player; }

private:
    Player m_Player;
};
