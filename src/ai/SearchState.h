#pragma once

#include <array>
#include <cstdint>

#include "ai/SearchRules.h"

class SearchRandom;

// A match from some point of the trick play on, with every hand known: the determinised world
// a rollout plays out. Small and copied by value; seats are 0..4 as Seat numbers.
struct SearchState {
    static constexpr int kSeats = NapoleonRule::PLAYER_NUM;

    const SearchRules* rules = nullptr;
    std::array<uint64_t, kSeats> hands{};
    std::array<int8_t, kSeats> trickCards{};
    std::array<int8_t, kSeats> points{};
    int8_t count = 0;          // cards in the current trick
    int8_t leader = 0;         // seat that led the current trick
    int8_t trick = 1;          // 1..10; 11 once the match is over
    int8_t goal = 13;          // the Napoleon's declared number
    uint8_t napoleonSide = 0;  // bit per seat of the Napoleon force
    bool jokerPlayed = false;
    // What a seat playing by the basic rules reads of the match (kept up by Play).
    uint8_t basicSeats = 0;      // bit per seat that a rollout plays by the basic rules
    int8_t napoleon = -1;        // the Napoleon's seat
    int8_t adjutantCard = -1;    // the named card
    int8_t publicAdjutant = -1;  // the seat that has played the named card, -1 before
    uint32_t voids = 0;          // bit 4 * seat + suit: the seat failed to follow the suit
    uint64_t played = 0;         // every card played so far
    uint64_t discards = 0;       // the Napoleon's discards in this deal

    bool IsVoid(int seat, Trump::E_SUIT suit) const {
        return (voids >> (4 * seat + static_cast<int>(suit))) & 1U;
    }
    int ToMove() const { return (leader + count) % kSeats; }
    bool IsOver() const { return trick > NapoleonRule::MAX_HAND; }
    bool InNapoleonSide(int seat) const { return (napoleonSide >> seat) & 1U; }
    // The cards the seat to move may play.
    uint64_t Legal() const;
    // Plays the card for the seat to move; a finished trick goes to its winner.
    void Play(int32_t card);
    int NapoleonPoints() const;
    bool NapoleonWins() const { return NapoleonPoints() >= goal; }
    // The worth of the finished match for a side: 1 for a win plus a little for the points.
    double ValueFor(bool bNapoleonSide) const;
};

// The rollout policy: cheap rules of thumb with a little noise.
int32_t RolloutCard(const SearchState& state, SearchRandom& random);
// Plays the match to its end with the rollout policy.
void Playout(SearchState& state, SearchRandom& random);
