/*
 * Gives tests a table of four house-rule sets and a function that writes one of them into
 * NapoleonRule's static settings. Those settings are global, so a set stays in force until
 * something overwrites it. The trump suit is not part of a set and is left to the test.
 */
#pragma once

#include <array>
#include <vector>

#include "rules/NapoleonRule.h"

namespace match_test {

using E_SAME_2 = NapoleonRule::E_SAME_2;
using E_DECLARE_ALL_PASS = NapoleonRule::E_DECLARE_ALL_PASS;

// House-rule sets that between them switch every option the card play reads.
struct RuleCase {
    const char* name;
    bool useJoker;
    bool requireJoker;
    bool yoromeki;
    E_SAME_2 same2;
    E_DECLARE_ALL_PASS allPass;
    int least;
    std::array<int, 5> strength;  // ranks of Almighty, Joker, front jack, back jack, Same-2
};

inline const RuleCase kRuleCases[] = {
    {"default",
     true,
     false,
     false,
     E_SAME_2::FROM_TRICK_1,
     E_DECLARE_ALL_PASS::Reset,
     13,
     {1, 2, 3, 4, 5}},
    {"all_options",
     true,
     true,
     true,
     E_SAME_2::FROM_TRICK_2,
     E_DECLARE_ALL_PASS::FirstMust,
     11,
     {2, 1, 3, 5, 4}},
    {"no_joker",
     false,
     false,
     true,
     E_SAME_2::NONE,
     E_DECLARE_ALL_PASS::Reset,
     12,
     {5, 4, 3, 2, 1}},
    {"joker_request",
     true,
     true,
     false,
     E_SAME_2::FROM_TRICK_1,
     E_DECLARE_ALL_PASS::FirstMust,
     13,
     {3, 1, 2, 4, 5}},
};

inline void ApplyRules(const RuleCase& r) {
    NapoleonRule::SetUSE_JOKER(r.useJoker);
    NapoleonRule::SetREQUIRE_JOKER(r.requireJoker);
    NapoleonRule::SetYOROMEKI(r.yoromeki);
    NapoleonRule::SetUSE_SAME_2(r.same2);
    NapoleonRule::SetDECLARE_ALL_PASS(r.allPass);
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(r.least);
    const std::vector<NapoleonRule::E_HOW_TO_WIN> ways = NapoleonRule::GetChangeableStrengthList();
    // Ranks are matched to the ways by position, so the list must keep the order noted at strength
    // and hold at most five entries. In all_options, {2, 1, 3, 5, 4} gives the Almighty rank 2 and
    // the Joker rank 1.
    for (size_t i = 0; i < ways.size(); ++i) {
        NapoleonRule::SetStrength(ways[i], r.strength[i]);
    }
}

}  // namespace match_test
