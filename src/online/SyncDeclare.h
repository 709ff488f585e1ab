#pragma once

#include <cstdint>

#include "rules/Trump.h"

// One declaration turn as the declaration synchroniser lists it (room property
// "OLGC_D_ListDeclare"): a bid, or a pass carrying suit NUM and the least declaration. The
// synchroniser knows it as OL_GC_Declaration::SyncDeclare.
struct SyncDeclare {
    bool m_bDeclare = false;
    Trump::E_SUIT m_eSuit = Trump::E_SUIT::NUM;
    int32_t m_nNumber = 0;

    bool operator==(const SyncDeclare&) const = default;
};
