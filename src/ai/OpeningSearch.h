#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/SearchClock.h"
#include "ai/SearchRandom.h"
#include "ai/SearchState.h"

// The simulations behind the decisions before the trick play: the seat takes the Napoleon's
// part with a trump, the unseen cards are dealt at random, and the match is played out by the
// rollout policy. Quick rules pick the adjutant card and the discards inside a simulation.
namespace opening {

// Hands of the other seats and the rest cards dealt at random from the unseen cards, for the
// decisions before the trick play. The seat's own cards are not moved.
struct OpeningDeal {
    std::array<uint64_t, SearchState::kSeats> hands{};
    uint64_t rest = 0;
};
OpeningDeal DealOpening(int me, uint64_t myCards, uint64_t unseen, int restNum,
                        SearchRandom& random);
// The world at the first trick: the Napoleon leads; the adjutant is the holder of the adjutant
// card (the Napoleon himself when nobody else holds it).
SearchState FirstTrick(const SearchRules& rules,
                       const std::array<uint64_t, SearchState::kSeats>& hands, int napoleon,
                       int32_t adjutantCard, int goal);

// The strongest cards outside myCards, strongest first, as adjutant cards to try.
std::vector<int32_t> AdjutantCandidates(const SearchRules& rules, uint64_t myCards, int max);
// The cards the Napoleon puts down from his thirteen: cheap plain cards, short suits first.
uint64_t QuickDiscards(const SearchRules& rules, uint64_t cards, int num);
// As QuickDiscards, but empties the shortest plain suit first when it is short enough.
uint64_t VoidingDiscards(const SearchRules& rules, uint64_t cards, int num);
// As QuickDiscards by worth alone.
uint64_t LowestDiscards(const SearchRules& rules, uint64_t cards, int num);
// The discard sets to try: the quick rules' sets, then every set of num cards among the pool
// cards cheapest to keep. No set holds a card of `keep` (the named adjutant card).
std::vector<uint64_t> DiscardCandidates(const SearchRules& rules, uint64_t cards, int num,
                                        uint64_t keep, int pool);
// The generator of deal d of a decision: every candidate meets the same deals and the same
// rollout draws deal by deal, so the comparison does not hang on luck.
SearchRandom DealRandom(uint64_t seed, int d);

// One simulated match of the seat as the Napoleon: dealt the unseen cards at random (the rest
// cards too when the seat has not taken them), names the adjutant card (or the quick choice
// when adjutantCard is invalid), discards (or keeps `discards` when given) and plays it out.
struct Plan {
    int me = 0;
    uint64_t myCards = 0;  // 10 before the exchange, 13 after taking the rest cards
    uint64_t unseen = 0;
    int32_t adjutantCard = -1;
    uint64_t discards = 0;  // 0: the quick rule chooses
    int goal = 13;
    uint8_t basicSeats = 0;  // the seats the rollouts play by the basic rules
};
SearchState PlayPlan(const SearchRules& rules, const Plan& plan, SearchRandom& random);

// The plan whose side does best on the same deals (DealRandom): every plan plays the first
// quarter of the deals, the `finalists` best of them all the deals; the first best on ties.
size_t BestPlan(const SearchRules& rules, const std::vector<Plan>& plans, uint64_t seed, int deals,
                size_t finalists, SearchClock& clock, const char* what);

}  // namespace opening
