/*
 * Computes what a seat holds and may play, and applies a play to both the seat and the shared
 * trick. The hand is derived from the dealt, rest, discarded and played lists, so a play removes a
 * card simply by adding it to the played list. The legal cards come from that hand and the current
 * trick in the match record, and UseCard accepts nothing outside them. Without a record a seat can
 * still list its hand, but it cannot play.
 */
#include "match/Player.h"

#include <algorithm>

#include "framework/utility/ListUtility.h"
#include "match/GameInfo.h"
#include "platform/core/Log.h"

namespace {

constexpr int kPlayerNum = NapoleonRule::PLAYER_NUM;

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes every occurrence of every card of removeList.
void RemoveAll(std::vector<int32_t>& list, const std::vector<int32_t>& removeList) {
    std::erase_if(list, [&](int32_t id) { return Contains(removeList, id); });
}

// Display rank of a suit: Club first, Spade last; the Joker before all.
int SuitRankForUI(int32_t id) {
    if (Trump::IsJoker(id)) {
        return -1;
    }
    // Reverses the suit numbering for display, so suit 3 gets rank 0 and suit 0 gets rank 3.
    return 3 - static_cast<int>(Trump::GetSuit(id));
}

// Display rank inside a suit: 2 .. K, then the Ace.
int NumberRankForUI(int32_t id) {
    const int number = Trump::GetNumber(id);
    return number == 1 ? 14 : number;
}

// An invalid id is printed as a bare number, so a refused or unusable card can still be logged.
std::string CardName(int32_t id) {
    return Trump::IsValidID(id) ? Trump::GetColorSuitAndNumberName(id) : std::to_string(id);
}

}  // namespace

// --- Hand and cards -----------------------------------------------------------------------

std::vector<int32_t> Player::GetCurrentHand() const {
    std::vector<int32_t> hand = m_DealtCards;
    if (m_DealtAdditionalCards.has_value()) {
        hand.insert(hand.end(), m_DealtAdditionalCards->begin(), m_DealtAdditionalCards->end());
        // Discards count only once the rest cards are taken up. Until they are set the hand is
        // oversized: 10 dealt and 3 rest cards give 13, then 3 discards and 2 plays leave 8.
        if (m_DiscardCards.has_value()) {
            RemoveAll(hand, *m_DiscardCards);
        }
    }
    RemoveAll(hand, m_UsedCards);
    SortCardsForUI(hand);
    return hand;
}

std::vector<int32_t> Player::GetCardsInSelectNapoleonHand() const {
    std::vector<int32_t> cards = m_DealtCards;
    SortCardsForUI(cards);
    if (m_DealtAdditionalCards.has_value()) {
        std::vector<int32_t> rest = *m_DealtAdditionalCards;
        SortCardsForUI(rest);
        cards.insert(cards.end(), rest.begin(), rest.end());
    }
    return cards;
}

int Player::GetCurrentHandNum() const {
    // Counted from the plays alone, without looking at the cards, so another seat may use this
    // number without learning the hand. It stays at MAX_HAND while the Napoleon holds the rest
    // cards.
    return NapoleonRule::MAX_HAND - static_cast<int>(m_UsedCards.size());
}

bool Player::IsEmptyHand() const {
    return static_cast<int>(m_UsedCards.size()) == NapoleonRule::MAX_HAND;
}

int Player::GetSuitNumInCurrentHand(Trump::E_SUIT suit) const {
    const std::vector<int32_t> hand = GetCurrentHand();
    return static_cast<int>(std::count_if(hand.begin(), hand.end(),
                                          [&](int32_t id) { return Trump::IsSuit(suit, id); }));
}

std::vector<int32_t> Player::GetEnableUseCards() const {
    std::vector<int32_t> hand = GetCurrentHand();
    if (m_GameInfo == nullptr) {
        return hand;
    }
    // The demand for the Joker comes before following suit and leaves its holder no other choice.
    // A seat without it goes on to the ordinary rules.
    if (m_GameInfo->IsRequireJoker() && Contains(hand, Trump::GetJokerID())) {
        return {Trump::GetJokerID()};
    }
    const S_TrickInfo& trick = m_GameInfo->m_sCurrentTrickInfo;
    // The leader has no suit to follow, so the whole hand is open.
    if (trick.IsNoCards()) {
        return hand;
    }
    return NapoleonRule::GetEnableUseList(trick.GetLeadSuit(), hand);
}

bool Player::UseCard(int32_t id) {
    // A full trick takes no sixth card and a seat without a record has no trick to play to.
    const bool bTrickOpen = m_GameInfo != nullptr && !m_GameInfo->m_sCurrentTrickInfo.IsFinish();
    // The card is checked against the legal list before anything changes, so a refusal leaves
    // trick and hand untouched. Whose turn it is is not checked here.
    if (!bTrickOpen || !Contains(GetEnableUseCards(), id)) {
        platform::Log::Info(SeatName() + "は" + CardName(id) + "を出せない");
        return false;
    }
    platform::Log::Info(SeatName() + "は" + CardName(id) + "を出した");
    // Both lists must receive the card: the trick feeds the record of used cards, while
    // m_UsedCards takes it out of the hand. With only one of them, the hand and the table would
    // disagree.
    m_GameInfo->m_sCurrentTrickInfo.AddCard(id);
    AddUsedCard(id);
    return true;
}

// Updates only this seat's list, so a caller that bypasses UseCard has to add the card to the
// trick itself.
void Player::AddUsedCard(int32_t id) {
    m_UsedCards.push_back(id);
}

int32_t Player::GetLastUsedCard() const {
    return m_UsedCards.empty() ? Trump::INVALID_ID : m_UsedCards.back();
}

std::vector<int32_t> Player::GetUsedCards() const {
    std::vector<int32_t> cards;
    if (m_GameInfo != nullptr) {
        cards = m_GameInfo->GetUsedCardsInAllTrick();
    }
    // The discards are known to this seat alone, which is why they are added here and not in the
    // shared record.
    if (m_DiscardCards.has_value()) {
        cards.insert(cards.end(), m_DiscardCards->begin(), m_DiscardCards->end());
    }
    return cards;
}

int Player::GetPoint() const {
    // One point per stored card, with no look at its rank, so AddPointCards must be given picture
    // cards only.
    return static_cast<int>(m_PointCards.size());
}

std::vector<int32_t> Player::GetPointCards() const {
    std::vector<int32_t> cards = m_PointCards;
    SortCardsForUI(cards);
    return cards;
}

void Player::AddPointCards(const std::vector<int32_t>& cards) {
    m_PointCards.insert(m_PointCards.end(), cards.begin(), cards.end());
}

bool Player::IsInNapoleonForce() const {
    // Any role but ALLIED_FORCES counts, including NUM, so the answer means something only after
    // the roles are set.
    return m_eRole != NapoleonRule::E_ROLE::ALLIED_FORCES;
}

// --- Seat order ---------------------------------------------------------------------------

std::vector<Player::E_PLAYER> Player::GetAllPlayer() {
    return {E_PLAYER::DEALER, E_PLAYER::PLAYER1, E_PLAYER::PLAYER2, E_PLAYER::PLAYER3,
            E_PLAYER::PLAYER4};
}

Player::E_PLAYER Player::GetNextPlayer(E_PLAYER ePlayer) {
    return static_cast<E_PLAYER>((static_cast<int>(ePlayer) + 1) % kPlayerNum);
}

// An n of zero or less returns the same seat, and larger values wrap round the table.
Player::E_PLAYER Player::GetNNextPlayer(E_PLAYER ePlayer, int n) {
    for (int i = 0; i < n; ++i) {
        ePlayer = GetNextPlayer(ePlayer);
    }
    return ePlayer;
}

Player::E_PLAYER Player::GetPreviousPlayer(E_PLAYER ePlayer) {
    // Adding the seat count first keeps seat 0 from giving -1: (0 + 5 - 1) % 5 = 4.
    return static_cast<E_PLAYER>((static_cast<int>(ePlayer) + kPlayerNum - 1) % kPlayerNum);
}

int Player::SortForUI(int32_t x, int32_t y) {
    const int suitX = SuitRankForUI(x);
    const int suitY = SuitRankForUI(y);
    if (suitX != suitY) {
        return suitX < suitY ? -1 : 1;
    }
    // Equal negative ranks mean that both cards are Jokers, which tie without a number being
    // compared.
    if (suitX < 0) {
        return 0;
    }
    const int numberX = NumberRankForUI(x);
    const int numberY = NumberRankForUI(y);
    if (numberX != numberY) {
        return numberX < numberY ? -1 : 1;
    }
    return 0;
}

void Player::SortCardsForUI(std::vector<int32_t>& cards) {
    std::stable_sort(cards.begin(), cards.end(),
                     [](int32_t x, int32_t y) { return SortForUI(x, y) < 0; });
}
