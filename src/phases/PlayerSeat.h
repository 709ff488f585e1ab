#pragma once

#include "ai/StrategyLevel.h"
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

    // Gives the seat the strategies of another level. A seat that already plays the level
    // keeps the strategies it has, so a BASIC table runs on exactly what it was built with.
    void SetLevel(E_AI_LEVEL eLevel);
    E_AI_LEVEL Level() const { return m_eLevel; }

    // A level chosen for this one seat by whoever runs the table (the simulator pitting levels
    // against each other): the table's own level for its computer seats no longer changes it.
    void PinLevel(E_AI_LEVEL eLevel);

private:
    Player m_Player;
    E_AI_LEVEL m_eLevel = E_AI_LEVEL::BASIC;
    bool m_bPinned = false;
};
