#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "match/GameInfo.h"
#include "match/Player.h"
#include "rules/NapoleonRule.h"

namespace match_test {

using E_SUIT = Trump::E_SUIT;
using E_ROLE = NapoleonRule::E_ROLE;
using E_PLAYER = Player::E_PLAYER;
using Cards = std::vector<int32_t>;

constexpr E_SUIT S = E_SUIT::SPADE;
constexpr E_SUIT H = E_SUIT::HEART;
constexpr E_SUIT D = E_SUIT::DIAMOND;
constexpr E_SUIT C = E_SUIT::CLUB;
constexpr int32_t JOKER = 52;

constexpr int32_t Card(E_SUIT suit, int number) {
    return Trump::GetID(suit, number);
}

constexpr E_PLAYER DEALER = E_PLAYER::DEALER;
constexpr E_PLAYER P1 = E_PLAYER::PLAYER1;
constexpr E_PLAYER P2 = E_PLAYER::PLAYER2;
constexpr E_PLAYER P3 = E_PLAYER::PLAYER3;
constexpr E_PLAYER P4 = E_PLAYER::PLAYER4;

// Five seats around one match record, with helpers that put cards on the table directly
// (without the legality check of Player::UseCard) to build a situation.
class Table {
public:
    Table() {
        std::array<Player*, 5> seats{};
        for (int i = 0; i < 5; ++i) {
            players[static_cast<size_t>(i)].m_ePlayer = static_cast<E_PLAYER>(i);
            seats[static_cast<size_t>(i)] = &players[static_cast<size_t>(i)];
        }
        gi.SetPlayers(seats);
    }

    Player& P(E_PLAYER seat) { return players[static_cast<size_t>(seat)]; }

    void Play(E_PLAYER seat, int32_t id) {
        if (gi.m_sCurrentTrickInfo.IsNoCards()) {
            gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = seat;
        }
        gi.m_sCurrentTrickInfo.AddCard(id);
        P(seat).AddUsedCard(id);
    }

    // The cards in play order from the leader.
    void PlayCards(E_PLAYER leader, const Cards& cards) {
        E_PLAYER seat = leader;
        for (int32_t id : cards) {
            Play(seat, id);
            seat = Player::GetNextPlayer(seat);
        }
    }

    // Closes the trick as the trick phase does: points to the winner, the winner leads next.
    void EndTrick(E_PLAYER winner) {
        P(winner).AddPointCards(NapoleonRule::GetPointCardList(gi.m_sCurrentTrickInfo.Cards()));
        gi.AddOldTrickInfo();
        gi.IncrementTrick();
        gi.m_sCurrentTrickInfo.Clear();
        gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = winner;
    }

    std::array<Player, 5> players;
    GameInfo gi;
};

// The rule settings are process-wide: each test starts and ends on the default rules.
class MatchTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        NapoleonRule::DefaultRule();
        NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
    }
};

}  // namespace match_test
