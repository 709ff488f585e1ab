#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ai/SearchState.h"

class GameInfo;
class Player;
class SearchRandom;

// What one seat knows during the trick play, and the deals of the unseen cards that agree with
// it: its own hand, every played card, the suits a seat has failed to follow, a seat that did
// not answer a Joker request, the adjutant once revealed, the Napoleon's own discards.
class SeatView {
public:
    static constexpr int kSeats = SearchState::kSeats;
    // The face-down cards (the Napoleon's discards) take part in a deal as a sixth holder.
    static constexpr int kPile = kSeats;

    // Reads the match record as the given seat sees it; none (with an error line) when the
    // record is not in the trick play or contradicts itself.
    static std::optional<SeatView> Read(const Player& player, const GameInfo& gameInfo,
                                        const SearchRules& rules);

    // A deal of the unseen cards to the other seats and the pile that agrees with everything
    // the seat knows, with the sides as they then are. When another seat is the Napoleon,
    // deals that give him a hand worth his bid are preferred: a few deals are drawn and the
    // first believable one is taken (else the most believable).
    SearchState Sample(SearchRandom& random) const;
    // One deal with every holder equally likely, the bid not considered.
    SearchState SampleUniform(SearchRandom& random) const;

    // How many of the cards the seats known to play by the basic rules have played so far
    // those rules would not have played with the deal's hands (each play judged on the record
    // as it then stood, the chance draws from random); counting stops at limit.
    int BasicMisfits(const SearchState& state, SearchRandom& random, int limit = 100) const;

    int Me() const { return m_Me; }
    bool MeInNapoleonSide() const { return m_bMeNapoleonSide; }
    uint64_t Unseen() const { return m_Unseen; }
    // The cards the holder cannot have.
    uint64_t Forbidden(int holder) const { return m_Forbidden[static_cast<size_t>(holder)]; }
    int Need(int holder) const { return m_Need[static_cast<size_t>(holder)]; }
    // A seed made of the seat's own information and the game generator's seed.
    uint64_t Seed() const { return m_Seed; }
    // The known part of the world (hands of others empty).
    const SearchState& Base() const { return m_Base; }

private:
    void ReadHistory(const GameInfo& gameInfo);
    bool Assign(int32_t card, std::array<int8_t, Trump::TRUMP_NUM>& owner,
                std::array<int, kSeats + 1>& held, uint32_t& visited, SearchRandom& random) const;
    uint8_t SideFor(const std::array<int8_t, Trump::TRUMP_NUM>& owner) const;
    // How far the Napoleon's hand in the deal (with the cards it has played) falls short of a
    // hand that bids its number, plus a step for each card stronger than the named one that
    // the deal does not give him; 0 when the deal is believable.
    float BidShortfall(const SearchState& state) const;
    // The bid's shortfall plus the basic seats' misfits; counting stops once it reaches bound.
    float Shortfall(const SearchState& state, SearchRandom& random, float bound) const;

    SearchState m_Base;
    int m_Me = 0;
    int m_Napoleon = 0;
    int m_KnownAdjutant = -1;  // -1 while the adjutant card's holder is a secret
    int32_t m_AdjutantCard = Trump::INVALID_ID;
    Trump::E_SUIT m_Trump = Trump::E_SUIT::NUM;
    uint64_t m_NapoleonPlayed = 0;  // cards the Napoleon has played so far
    uint64_t m_NapoleonLikely = 0;  // unseen cards stronger than the adjutant card he named
    int m_BidTries = 1;             // deals drawn to find one believable for the bid
    bool m_bBelieveBid = false;     // another seat is the Napoleon: his hand should fit his bid
    // A card played by a seat known to play by the basic rules: the public state before it
    // (no hands), the card, and the cards that seat has played since (it held them then).
    struct BasicPlay {
        SearchState before;
        int8_t card = 0;
        uint64_t later = 0;
    };
    std::vector<BasicPlay> m_BasicPlays;
    bool m_bMeNapoleonSide = false;
    uint64_t m_Unseen = 0;
    uint64_t m_Seed = 0;
    std::array<int, kSeats + 1> m_Need{};
    std::array<uint64_t, kSeats + 1> m_Forbidden{};
};

// The other seats known to play by the basic rules (a bit per seat), for the rollouts.
uint8_t BasicSeats(const GameInfo& gameInfo, int me);

// A seed for decisions from the seat's own cards, the match's progress and the game's seed.
uint64_t DecisionSeed(const Player& player, const GameInfo& gameInfo, uint64_t salt);
