// What this seat can tell about the hands of the others: every card in play, minus what it has
// seen (its own cards and every played card), minus the suits a seat has shown to be void in.
#include <algorithm>

#include "match/GameInfo.h"
#include "match/Player.h"

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void RemoveAll(std::vector<int32_t>& list, const std::vector<int32_t>& removeList) {
    std::erase_if(list, [&](int32_t id) { return Contains(removeList, id); });
}

}  // namespace

std::vector<int32_t> Player::GetMaybeHasCards(
    E_PLAYER eOtherPlayer, const std::optional<std::vector<int32_t>>& exclusionCards) const {
    // The result is an upper bound on the hand. It can include cards the Napoleon discarded, which
    // other seats have no way to see.
    std::vector<int32_t> cards = NapoleonRule::GetCards();
    // Removing the dealt and rest cards also covers this seat's own plays and discards, since
    // those came from the same lists.
    RemoveAll(cards, m_DealtCards);
    if (m_DealtAdditionalCards.has_value()) {
        RemoveAll(cards, *m_DealtAdditionalCards);
    }
    if (m_GameInfo == nullptr) {
        return cards;
    }
    RemoveAll(cards, m_GameInfo->GetUsedCardsInAllTrick());
    const std::vector<Trump::E_SUIT> voids = m_GameInfo->GetVoidSuits(eOtherPlayer);
    // The Joker survives a void, because failing to follow a suit says nothing about holding it.
    std::erase_if(cards, [&](int32_t id) {
        return std::find(voids.begin(), voids.end(), Trump::GetSuit(id)) != voids.end() &&
               !Trump::IsJoker(id);
    });
    if (exclusionCards.has_value()) {
        RemoveAll(cards, *exclusionCards);
    }
    return cards;
}

std::map<Player::E_PLAYER, std::vector<int32_t>> Player::GetOtherMaybeHasCards() const {
    std::vector<E_PLAYER> others;
    for (E_PLAYER e : GetAllPlayer()) {
        if (e != m_ePlayer) {
            others.push_back(e);
        }
    }
    std::map<E_PLAYER, std::vector<int32_t>> maybe;
    for (E_PLAYER e : others) {
        maybe[e] = GetMaybeHasCards(e);
    }
    const auto handNum = [&](E_PLAYER e) {
        const Player* p = m_GameInfo != nullptr ? m_GameInfo->GetPlayer(e) : nullptr;
        // The value -1 matches no list size, so a seat that cannot be found is never pinned.
        return p != nullptr ? p->GetCurrentHandNum() : -1;
    };
    std::vector<E_PLAYER> pinned;
    while (true) {
        bool bNew = false;
        for (E_PLAYER e : others) {
            // When a seat may hold exactly as many cards as it has left, it must hold them all.
            // With 2 cards left and 2 candidates, both are its own and can be ruled out for the
            // others.
            if (std::find(pinned.begin(), pinned.end(), e) == pinned.end() &&
                handNum(e) == static_cast<int>(maybe[e].size())) {
                pinned.push_back(e);
                bNew = true;
            }
        }
        // A round that goes on has pinned at least one more seat, and there are only four others,
        // so the loop ends.
        if (!bNew) {
            return maybe;
        }
        std::vector<int32_t> exclusion;
        for (E_PLAYER p : pinned) {
            exclusion.insert(exclusion.end(), maybe[p].begin(), maybe[p].end());
        }
        for (E_PLAYER e : others) {
            if (std::find(pinned.begin(), pinned.end(), e) == pinned.end()) {
                // Shorter lists may pin further seats in the next round. Pinned seats keep their
                // lists, as excluding their own cards would empty them.
                maybe[e] = GetMaybeHasCards(e, exclusion);
            }
        }
    }
}
