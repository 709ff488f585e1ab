// Which suits a seat may still hold and who may hold the adjutant card, from what an observer
// is entitled to see: the played cards, its own cards, and the failures to follow suit.
#include <algorithm>

#include "match/GameInfo.h"

namespace {

void RemoveSuit(std::vector<Trump::E_SUIT>& suits, Trump::E_SUIT suit) {
    std::erase(suits, suit);
}

bool HasSuit(const std::vector<Trump::E_SUIT>& suits, Trump::E_SUIT suit) {
    return std::find(suits.begin(), suits.end(), suit) != suits.end();
}

}  // namespace

std::vector<Trump::E_SUIT> GameInfo::GetVoidSuits(E_PLAYER ePlayer) const {
    std::vector<Trump::E_SUIT> voids;
    for (int t = 1; t <= m_nTrick; ++t) {
        const int32_t id = GetUsedCardInTrick(ePlayer, t);
        // A seat that has not played in the trick shows nothing, and the Joker may be played
        // without following, so neither counts as evidence.
        if (id == Trump::INVALID_ID || Trump::IsJoker(id)) {
            continue;
        }
        // The pointer needs no null test, because a valid card id can come only from a trick that
        // GetTrickInfo found.
        const Trump::E_SUIT lead = GetTrickInfo(t)->GetLeadSuit();
        // A Club on a Heart lead marks Heart as void. A lead of NUM names no suit to follow, and
        // HasSuit keeps a suit from being listed twice.
        if (Trump::GetSuit(id) != lead && lead != Trump::E_SUIT::NUM && !HasSuit(voids, lead)) {
            voids.push_back(lead);
        }
    }
    return voids;
}

std::vector<Trump::E_SUIT> GameInfo::GetMaybeHasSuit(E_PLAYER ePlayer, const Player* player) const {
    std::vector<Trump::E_SUIT> suits = Trump::GetAllSuit();
    for (Trump::E_SUIT lead : GetVoidSuits(ePlayer)) {
        RemoveSuit(suits, lead);
    }
    // With no observer, or a seat asking about itself, only the failures to follow narrow the
    // answer.
    if (player == nullptr || player->m_ePlayer == ePlayer) {
        return suits;
    }
    std::vector<int32_t> known = player->GetUsedCards();
    const std::vector<int32_t> hand = player->GetCurrentHand();
    known.insert(known.end(), hand.begin(), hand.end());
    int counts[4] = {0, 0, 0, 0};
    std::sort(known.begin(), known.end());
    // Duplicates must go, since the test below asks for exact equality and a card counted twice
    // would spoil the count.
    known.erase(std::unique(known.begin(), known.end()), known.end());
    for (int32_t id : known) {
        const int suit = static_cast<int>(Trump::GetSuit(id));
        if (suit >= 0 && suit < 4) {
            ++counts[suit];
        }
    }
    for (Trump::E_SUIT suit : Trump::GetAllSuit()) {
        // When the observer can account for the whole suit, nobody else can hold it: with 13 to a
        // suit, 4 in its hand and 9 played are enough.
        if (counts[static_cast<int>(suit)] == Trump::NUM_PER_SUIT) {
            RemoveSuit(suits, suit);
        }
    }
    return suits;
}

std::vector<Trump::E_SUIT> GameInfo::GetAllPlayerMaybeHasSuit(const Player* player) const {
    std::vector<Trump::E_SUIT> suits = Trump::GetAllSuit();
    for (E_PLAYER e : Player::GetAllPlayer()) {
        const std::vector<Trump::E_SUIT> maybe = GetMaybeHasSuit(e, player);
        // This is an intersection: one seat that cannot hold a suit removes it from the result.
        std::erase_if(suits, [&](Trump::E_SUIT s) { return !HasSuit(maybe, s); });
    }
    return suits;
}

std::vector<GameInfo::E_PLAYER> GameInfo::GetMaybeAdjutantPlayer(const Player* player) const {
    if (m_bPublicAdjutant) {
        return {m_eAdjutantPlayer};
    }
    // The Joker belongs to no suit that could be ruled out, so every seat remains possible.
    if (Trump::IsJoker(m_nAdjutantCardID)) {
        return Player::GetAllPlayer();
    }
    const Trump::E_SUIT suit = Trump::GetSuit(m_nAdjutantCardID);
    std::vector<E_PLAYER> players;
    for (E_PLAYER e : Player::GetAllPlayer()) {
        // Only the suit is tested, so the observer's own seat and the Napoleon's can appear in the
        // list.
        if (HasSuit(GetMaybeHasSuit(e, player), suit)) {
            players.push_back(e);
        }
    }
    return players;
}
