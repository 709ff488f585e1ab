#include "phases/PlayerSeat.h"

#include "ai/BasicStrategies.h"
#include "platform/engine/Node.h"

PlayerSeat& PlayerSeat::Build(platform::Node& node) {
    PlayerSeat& seat = node.AddComponent<PlayerSeat>();
    AttachBasicStrategies(seat.m_Player);
    return seat;
}

void PlayerSeat::SetLevel(E_AI_LEVEL eLevel) {
    if (eLevel == m_eLevel) {
        return;
    }
    AttachStrategies(m_Player, eLevel);
    m_eLevel = eLevel;
}
