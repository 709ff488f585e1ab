#pragma once

#include <array>
#include <cstdint>

#include "match/AI_SelectAdjutant.h"

// Names the strongest special card the Napoleon lacks, then (by chance) the Joker, the Yoromeki
// queen or the 2 of trumps, and otherwise the highest trump he does not hold.
class AI_SelectAdjutantBasic : public AI_SelectAdjutant {
public:
    // The card numbers tried in order for a plain trump: 2, A, K, Q, J, 10, ..., 3.
    static constexpr std::array<int, 13> CANDIDATE_NUMBERS = {2, 1, 13, 12, 11, 10, 9,
                                                              8, 7, 6,  5,  4,  3};

    int32_t ThinkSelectCard(const Player& player, const GameInfo& gameinfo) override;
};
