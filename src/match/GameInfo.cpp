/*
 * Keeps the record of a match and answers questions about it by computing from stored lists at the
 * time of the call. Seats are raw pointers put in seat order, and SetPlayers also points those
 * seats back here, so seats and record read each other and must both stay alive. Trick queries go
 * through GetTrickInfo, which joins the trick in progress with the finished ones. Point sums split
 * the seats into the Napoleon's force and the rest by the two seat fields of the record, so they
 * follow any change to those fields at once.
 */
#include "match/GameInfo.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace {

constexpr int kPlayerNum = NapoleonRule::PLAYER_NUM;

}  // namespace

// --- Seats and phases ---------------------------------------------------------------------

void GameInfo::SetPlayers(std::span<Player* const> players) {
    // Looping over seat numbers outside and the given pointers inside yields seat order whatever
    // order the caller passes. Null pointers are skipped, and if two share a seat number the first
    // one is taken.
    m_Players.clear();
    for (E_PLAYER e : Player::GetAllPlayer()) {
        for (Player* player : players) {
            if (player != nullptr && player->m_ePlayer == e) {
                m_Players.push_back(player);
                player->SetGameInfo(this);
                break;
            }
        }
    }
}

Player* GameInfo::GetPlayer(E_PLAYER ePlayer) {
    for (Player* player : m_Players) {
        if (player->m_ePlayer == ePlayer) {
            return player;
        }
    }
    return nullptr;
}

const Player* GameInfo::GetPlayer(E_PLAYER ePlayer) const {
    for (const Player* player : m_Players) {
        if (player->m_ePlayer == ePlayer) {
            return player;
        }
    }
    return nullptr;
}

int GameInfo::AdjustGap(E_PLAYER ePlayer) const {
    // Adding the number of seats before the remainder keeps a negative difference from giving a
    // negative position. With the own seat at 3 and the asked seat at 1 this is (1 - 3 + 5) % 5 =
    // 3.
    return (static_cast<int>(ePlayer) - static_cast<int>(m_eMyPlayer) + kPlayerNum) % kPlayerNum;
}

// NUM means that no registered seat holds the card now, which includes a card already played or
// discarded, since the computed hand leaves those out.
GameInfo::E_PLAYER GameInfo::GetPlayerHasCardInCurrentHand(int32_t id) const {
    for (E_PLAYER e : Player::GetAllPlayer()) {
        const Player* player = GetPlayer(e);
        if (player != nullptr && Trump::HasCard(id, player->GetCurrentHand())) {
            return e;
        }
    }
    return E_PLAYER::NUM;
}

// --- Declarations -------------------------------------------------------------------------

std::vector<S_Declare> GameInfo::GetLastDeclares(int n) const {
    // A log shorter than n is returned whole; n of zero or less gives an empty list.
    std::vector<S_Declare> result;
    for (auto it = m_DeclareLog.rbegin(); it != m_DeclareLog.rend(); ++it) {
        if (static_cast<int>(result.size()) >= n) {
            break;
        }
        result.push_back(it->Copy());
    }
    return result;
}

std::optional<S_Declare> GameInfo::GetLastDeclare() const {
    for (auto it = m_DeclareLog.rbegin(); it != m_DeclareLog.rend(); ++it) {
        if (it->m_bDeclare) {
            return it->Copy();
        }
    }
    return std::nullopt;
}

std::vector<S_Declare> GameInfo::GetPlayerDeclares(E_PLAYER ePlayer) const {
    std::vector<S_Declare> result;
    for (size_t k = 0; k < m_DeclareLog.size(); ++k) {
        // The log stores no use of the seat here; the position alone tells it, so entry 7 belongs
        // to seat 2. This holds only while seat 0 opens the log and passes are logged in turn like
        // bids.
        if (static_cast<int>(k % kPlayerNum) == static_cast<int>(ePlayer)) {
            result.push_back(m_DeclareLog[k].Copy());
        }
    }
    return result;
}

bool GameInfo::IsMustDeclare() const {
    // Under the FirstMust rule just the opening entry is forced; once anything is logged, even a
    // pass, nobody is obliged.
    return NapoleonRule::DECLARE_ALL_PASS() == NapoleonRule::E_DECLARE_ALL_PASS::FirstMust &&
           m_DeclareLog.empty();
}

// --- Tricks -------------------------------------------------------------------------------

const S_TrickInfo* GameInfo::GetTrickInfo(int n) const {
    // The current number is tested first, so the trick in progress still answers after
    // AddOldTrickInfo has stored its copy and before IncrementTrick moves on.
    if (n == m_nTrick) {
        return &m_sCurrentTrickInfo;
    }
    if (n >= 1 && n <= static_cast<int>(m_OldTrickInfos.size())) {
        return &m_OldTrickInfos[static_cast<size_t>(n - 1)];
    }
    platform::Log::Error(std::to_string(n) + "は範囲外");
    return nullptr;
}

int32_t GameInfo::GetUsedCardInTrick(E_PLAYER ePlayer, int n) const {
    const S_TrickInfo* trick = GetTrickInfo(n);
    if (trick == nullptr) {
        return Trump::INVALID_ID;
    }
    const int index = trick->GetIndex(ePlayer);
    // An index at or past the number of cards laid means that the seat's turn in this trick has
    // not come yet.
    if (index < 0 || index >= trick->GetCurrentCardNumber()) {
        return Trump::INVALID_ID;
    }
    return trick->Cards()[static_cast<size_t>(index)];
}

std::vector<int32_t> GameInfo::GetUsedCardsInAllTrick() const {
    std::vector<int32_t> cards;
    // The bound includes m_nTrick, so cards of the unfinished trick count as used as soon as they
    // are laid.
    for (int t = 1; t <= m_nTrick; ++t) {
        const S_TrickInfo* trick = GetTrickInfo(t);
        if (trick != nullptr) {
            cards.insert(cards.end(), trick->Cards().begin(), trick->Cards().end());
        }
    }
    return cards;
}

bool GameInfo::IsRequireJoker() const {
    if (!NapoleonRule::REQUIRE_JOKER() || m_sCurrentTrickInfo.IsNoCards() ||
        !NapoleonRule::IsRequireJoker(m_sCurrentTrickInfo.Cards().front())) {
        return false;
    }
    // Just the tricks are searched. A discarded Joker therefore still gives true here, and
    // GetEnableUseCards checks the hand as well before it forces the Joker.
    return !Trump::HasCard(Trump::GetJokerID(), GetUsedCardsInAllTrick());
}

// --- Sides and result ---------------------------------------------------------------------

std::vector<GameInfo::E_PLAYER> GameInfo::GetNapoleonForcePlayers() const {
    std::vector<E_PLAYER> players;
    if (m_eNapoleonPlayer != E_PLAYER::NUM) {
        players.push_back(m_eNapoleonPlayer);
    }
    // A Napoleon who holds his own adjutant card is listed once, so he plays alone.
    if (m_eAdjutantPlayer != E_PLAYER::NUM && m_eAdjutantPlayer != m_eNapoleonPlayer) {
        players.push_back(m_eAdjutantPlayer);
    }
    return players;
}

bool GameInfo::IsNapoleonForceSeat(E_PLAYER ePlayer) const {
    const std::vector<E_PLAYER> force = GetNapoleonForcePlayers();
    return std::find(force.begin(), force.end(), ePlayer) != force.end();
}

int GameInfo::GetNapoleonForcePoint() const {
    int point = 0;
    for (const Player* player : m_Players) {
        if (IsNapoleonForceSeat(player->m_ePlayer)) {
            point += player->GetPoint();
        }
    }
    return point;
}

int GameInfo::GetAlliedForcePoint() const {
    int point = 0;
    for (const Player* player : m_Players) {
        // Seats outside the force are summed, so an adjutant's points count here until
        // m_eAdjutantPlayer is set.
        if (!IsNapoleonForceSeat(player->m_ePlayer)) {
            point += player->GetPoint();
        }
    }
    return point;
}

int GameInfo::GetPlayerSidePoint() const {
    const Player* me = GetMyPlayer();
    if (me == nullptr) {
        return 0;
    }
    // The side is read from the seat's role, but both sums go by the seat fields of the record, so
    // the two have to be set in agreement.
    return me->IsInNapoleonForce() ? GetNapoleonForcePoint() : GetAlliedForcePoint();
}

bool GameInfo::IsNapoleonForceWin() const {
    // Reaching the contract exactly is enough: with 13 declared, 13 points win and 12 do not.
    return GetNapoleonForcePoint() >= GetNapoleonForceGoalPoint();
}
