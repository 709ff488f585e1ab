/*
 * Holds one trick as a leader and a list of cards and derives the rest from these two. No seat is
 * stored with a card: positions and seats are converted by counting round the table from the
 * leader, so the leader must be set before players can be asked for.
 */
#include "rules/S_TrickInfo.h"

#include <string>

#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"

namespace {

constexpr int kSeatCount = static_cast<int>(Seat::NUM);

bool IsSeat(Seat seat) {
    const auto value = static_cast<int32_t>(seat);
    return value >= 0 && value < kSeatCount;
}

}  // namespace

void S_TrickInfo::Clear() {
    m_eCurrentTrickLeader = Seat::NUM;
    m_Cards.clear();
}

void S_TrickInfo::AddCard(int32_t id) {
    m_Cards.push_back(id);
}

int32_t S_TrickInfo::GetCardID(int i) const {
    if (i < 0 || i >= GetCurrentCardNumber()) {
        platform::Log::Error(std::to_string(i) + "は範囲外");
        return Trump::INVALID_ID;
    }
    return m_Cards[static_cast<std::size_t>(i)];
}

Trump::E_SUIT S_TrickInfo::GetLeadSuit() const {
    if (m_Cards.empty()) {
        platform::Log::Error("カードが一枚も出されていない");
        return Trump::E_SUIT::NUM;
    }
    const int32_t first = m_Cards.front();
    // ScanTrick reads a led Joker the same way; the two must agree, or the legal plays would
    // follow another suit than the judgement.
    if (Trump::IsJoker(first)) {
        return NapoleonRule::TRUMP_SUIT();
    }
    return Trump::GetSuit(first);
}

Seat S_TrickInfo::GetPlayer(int i) const {
    if (i < 0 || i >= GetCurrentCardNumber() || !IsSeat(m_eCurrentTrickLeader)) {
        return Seat::NUM;
    }
    // With PLAYER3 leading, position 4 gives (3 + 4) % 5 = 2, PLAYER2.
    return static_cast<Seat>((static_cast<int>(m_eCurrentTrickLeader) + i) % kSeatCount);
}

int S_TrickInfo::GetIndex(Seat seat) const {
    if (!IsSeat(m_eCurrentTrickLeader) || !IsSeat(seat)) {
        return -1;
    }
    // Adding kSeatCount keeps the difference from going negative: DEALER after leader PLAYER3
    // gives (0 - 3 + 5) % 5 = 2. The seat need not have played yet.
    return (static_cast<int>(seat) - static_cast<int>(m_eCurrentTrickLeader) + kSeatCount) %
           kSeatCount;
}

std::vector<Seat> S_TrickInfo::GetFinishedPlayers() const {
    std::vector<Seat> players;
    if (!IsSeat(m_eCurrentTrickLeader)) {
        return players;
    }
    for (int i = 0; i < GetCurrentCardNumber(); ++i) {
        players.push_back(GetPlayer(i));
    }
    return players;
}

bool S_TrickInfo::IsSame(const S_TrickInfo& other) const {
    return m_eCurrentTrickLeader == other.m_eCurrentTrickLeader && m_Cards == other.m_Cards;
}
