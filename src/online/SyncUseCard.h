#pragma once

#include <cstdint>

#include "match/Player.h"
#include "rules/Trump.h"

// One played card as the trick synchroniser lists it (room property "OLGC_T_ListUseCard").
// The synchroniser knows it as OL_GC_Trick::SyncUseCard.
struct SyncUseCard {
    Player::E_PLAYER m_ePlayer = Player::E_PLAYER::NUM;
    int32_t m_nCardID = Trump::INVALID_ID;

    bool operator==(const SyncUseCard&) const = default;
};
