#pragma once

#include <cstdint>
#include <vector>

#include "rules/Seat.h"
#include "rules/Trump.h"

// One trick, in progress or finished: the leader and the cards in play order. The card at
// position i was played by seat (leader + i) mod 5.
class S_TrickInfo {
public:
    S_TrickInfo Copy() const { return *this; }
    void Clear();
    void AddCard(int32_t id);

    std::vector<int32_t> GetCurrentCards() const { return m_Cards; }
    // The cards without a copy, for the hot paths of the computer players.
    const std::vector<int32_t>& Cards() const { return m_Cards; }
    // INVALID_ID (with an error line) for a position that holds no card.
    int32_t GetCardID(int i) const;
    int GetCurrentCardNumber() const { return static_cast<int>(m_Cards.size()); }
    bool IsNoCards() const { return m_Cards.empty(); }
    bool IsFinish() const { return m_Cards.size() == 5; }
    // The suit of the first card; the trump suit when the Joker led; NUM with no card.
    Trump::E_SUIT GetLeadSuit() const;
    // The seat that played position i; NUM for a position without a card or without a leader.
    Seat GetPlayer(int i) const;
    // The position of the seat in this trick's play order; -1 without a leader.
    int GetIndex(Seat seat) const;
    std::vector<Seat> GetFinishedPlayers() const;
    bool IsSame(const S_TrickInfo& other) const;

    Seat m_eCurrentTrickLeader = Seat::NUM;

private:
    std::vector<int32_t> m_Cards;
};
