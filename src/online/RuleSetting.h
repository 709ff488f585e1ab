#pragma once

#include <cstdint>

#include "rules/NapoleonRule.h"

// The house rules of an online room as the master client publishes them (room property
// "OLGC_RS"), so that every device plays the match under the same rules. The match
// controller knows it as OL_GameController::RuleSetting.
struct RuleSetting {
    bool m_bYoromeki = false;
    bool m_bRequireJoker = false;
    bool m_bUseJoker = true;
    int32_t m_nLeastDeclareCardNumber = 13;
    // A NapoleonRule::E_SAME_2 value.
    int32_t m_nUseSame2 = static_cast<int32_t>(NapoleonRule::E_SAME_2::FROM_TRICK_1);
    // A NapoleonRule::E_DECLARE_ALL_PASS value.
    int32_t m_nUseDeclareAllPass = static_cast<int32_t>(NapoleonRule::E_DECLARE_ALL_PASS::Reset);
    // The ranks of the five ways to win whose order the house rules may change.
    int32_t m_nStrengthOfAlmighty = 1;
    int32_t m_nStrengthOfJoker = 2;
    int32_t m_nStrengthOfFrontJack = 3;
    int32_t m_nStrengthOfBackJack = 4;
    int32_t m_nStrengthOfSame2 = 5;

    bool operator==(const RuleSetting&) const = default;
};
