#pragma once

#include <array>

#include "rules/NapoleonRule.h"

// The storage behind NapoleonRule's settings, shared by its source files only. Besides the
// settings it keeps values derived from them (the way at each rank, the two jacks), refreshed
// by the setters, so that the trick judgement reads plain fields.
struct NapoleonRuleSettings {
    using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;
    static constexpr int kWays = NapoleonRule::HOW_TO_WIN_NUM;
    static constexpr std::array<int, kWays> kIdentityStrength = {0, 1, 2, 3, 4, 5, 6, 7};

    int leastDeclareCardNumber = 13;
    bool useJoker = true;
    bool requireJoker = false;
    bool yoromeki = false;
    NapoleonRule::E_SAME_2 useSame2 = NapoleonRule::E_SAME_2::FROM_TRICK_1;
    NapoleonRule::E_DECLARE_ALL_PASS declareAllPass = NapoleonRule::E_DECLARE_ALL_PASS::Reset;
    Trump::E_SUIT trumpSuit = Trump::E_SUIT::NUM;
    std::array<int, kWays> strength = kIdentityStrength;

    // wayAtRank[r]: the first way whose rank is r, NUM when no way holds it.
    std::array<E_HOW_TO_WIN, kWays> wayAtRank = {E_HOW_TO_WIN::YOROMEKI,  E_HOW_TO_WIN::ALMIGHTY,
                                                 E_HOW_TO_WIN::JOKER,     E_HOW_TO_WIN::FRONT_JACK,
                                                 E_HOW_TO_WIN::BACK_JACK, E_HOW_TO_WIN::SAME_2,
                                                 E_HOW_TO_WIN::TRUMP,     E_HOW_TO_WIN::LEAD};
    // Jack identifiers of the current trump; both match no card while there is no trump.
    int32_t frontJack = Trump::GetID(Trump::E_SUIT::NUM, 11);
    int32_t backJack = Trump::GetID(Trump::E_SUIT::NUM, 11);

    void RefreshWayAtRank() {
        for (int rank = 0; rank < kWays; ++rank) {
            wayAtRank[static_cast<std::size_t>(rank)] = E_HOW_TO_WIN::NUM;
            for (int i = 0; i < kWays; ++i) {
                if (strength[static_cast<std::size_t>(i)] == rank) {
                    wayAtRank[static_cast<std::size_t>(rank)] = static_cast<E_HOW_TO_WIN>(i);
                    break;
                }
            }
        }
    }
};

// The one set of settings of the process; constant-initialised, so it is ready before any
// static initialiser of another file could ask for it.
extern constinit NapoleonRuleSettings g_napoleonRuleSettings;
