#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/NapoleonRule.h"
#include "rules/Trump.h"

// The rule set of a match in plain fields, taken once per decision, so that the search's inner
// loop judges tricks without touching the process-wide settings. The trump is a field: a
// bidder tries every suit without changing the match's trump.
struct SearchRules {
    using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;
    static constexpr int kNoCard = -2;

    Trump::E_SUIT trump = Trump::E_SUIT::NUM;
    int32_t frontJack = kNoCard;
    int32_t backJack = kNoCard;
    bool yoromeki = false;
    bool requireJoker = false;
    bool useJoker = true;
    int restCardNum = 3;
    // same2Trick[t]: Same-2 applies in trick t (1..10).
    std::array<bool, NapoleonRule::MAX_HAND + 1> same2Trick{};
    // wayAtRank[r]: the first way of rank r, NUM where no way holds the rank.
    std::array<E_HOW_TO_WIN, NapoleonRule::HOW_TO_WIN_NUM> wayAtRank{};
    // A rough worth of each card for the rollout policy, higher is stronger: the Almighty, the
    // Joker, the jacks, then trumps, then the rest by number (Ace highest).
    std::array<int8_t, Trump::TRUMP_NUM> worth{};
    // For the basic rules' card play: Same-2's setting, the Almighty and the two jacks as a set,
    // and every card from the strongest to the weakest as NapoleonRule::SortByStrength orders
    // them, cards it ties in display order (the order a hand is kept in), so that walking a set
    // in this order is the stable sort of a hand by strength.
    NapoleonRule::E_SAME_2 same2 = NapoleonRule::E_SAME_2::NONE;
    uint64_t named = 0;
    std::array<int8_t, Trump::TRUMP_NUM> byStrength{};

    // The current settings with the given trump (NUM: no trump).
    static SearchRules FromSettings(Trump::E_SUIT trump);

    // The position of the card that wins (or so far wins) the trick, -1 when none decides:
    // the same answer as NapoleonRule::JudgeTrickWinner under these settings.
    int TrickWinner(int trick, const int8_t* cards, int count) const;
    // The suit that must be followed: the trump when the Joker led.
    Trump::E_SUIT LeadSuit(int32_t first) const {
        return Trump::IsJoker(first) ? trump : Trump::GetSuit(first);
    }
};

// Hands as bit sets: bit id is card id (0..52).
namespace cardset {
constexpr uint64_t Bit(int32_t id) {
    return uint64_t{1} << static_cast<unsigned>(id);
}
constexpr uint64_t kJoker = Bit(Trump::JOKER_ID);
constexpr uint64_t SuitMask(Trump::E_SUIT suit) {
    return Trump::IsValidSuit(suit)
               ? ((uint64_t{1} << 13) - 1) << (13 * static_cast<unsigned>(suit))
               : uint64_t{0};
}
// Without a popcount instruction in the target the library call would dominate the search's
// inner loop, so the count is done inline.
constexpr int Count(uint64_t set) {
    set = set - ((set >> 1) & 0x5555555555555555ULL);
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((set * 0x0101010101010101ULL) >> 56);
}
// The lowest card of a non-empty set.
int32_t First(uint64_t set);
// The n-th card (0-based, ascending) of a set holding more than n cards.
int32_t Nth(uint64_t set, int n);
uint64_t PointMask();
// The set of the valid cards of a list, and the cards of a set in ascending order.
uint64_t Of(const std::vector<int32_t>& cards);
std::vector<int32_t> List(uint64_t set);
}  // namespace cardset
