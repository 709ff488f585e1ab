/*
 * Keeps a seat's level and its player's strategies in step, with a pin against later changes.
 */
#include "phases/PlayerSeat.h"

#include "ai/BasicStrategies.h"
#include "platform/engine/Node.h"

PlayerSeat& PlayerSeat::Build(platform::Node& node) {
    PlayerSeat& seat = node.AddComponent<PlayerSeat>();
    AttachBasicStrategies(seat.m_Player);
    return seat;
}

void PlayerSeat::SetLevel(E_AI_LEVEL eLevel) {
    if (m_bPinned || eLevel == m_eLevel) {
        return;
    }
    AttachStrategies(m_Player, eLevel);
    m_eLevel = eLevel;
}

void PlayerSeat::PinLevel(E_AI_LEVEL eLevel) {
    // Unpinned first, as SetLevel ignores a pinned seat.
    m_bPinned = false;
    SetLevel(eLevel);
    m_bPinned = true;
}
