/*
 * Sorts the Napoleon's cards into a kept hand and returns the rest as discards. ThinkDiscardCards
 * moves cards from the pool of a KeepBuilder to its kept list in stages, and the later stages run
 * only while there is room, so their order is the priority. KeepBySuitLength fills the places left
 * at the end from the plain suits. Random draws decide some of the choices, so the same cards can
 * give different discards.
 */
#include "ai/AI_SelectHandBasic.h"

#include <algorithm>
#include <array>

#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Random.h"
#include "rules/NapoleonRule.h"

namespace {

using Cards = std::vector<int32_t>;
using E_SUIT = Trump::E_SUIT;

constexpr int kKeepNum = NapoleonRule::MAX_HAND;

bool Contains(const Cards& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void Erase(Cards& list, int32_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) {
        list.erase(it);
    }
}

void SortStrongestFirst(Cards& cards) {
    std::stable_sort(cards.begin(), cards.end(),
                     [](int32_t x, int32_t y) { return NapoleonRule::SortByStrength(x, y) < 0; });
}

int SuitIndex(E_SUIT suit) {
    return static_cast<int>(suit);
}

// The kept hand under construction: a card always leaves the pool when it is kept.
class KeepBuilder {
public:
    explicit KeepBuilder(const Cards& cards) : m_Pool(cards) {}

    // The id must still be in the pool: Erase ignores a missing card, but the card would be added
    // to the kept list all the same and take a second place.
    void Move(int32_t id) {
        Erase(m_Pool, id);
        m_Keep.push_back(id);
    }
    int Size() const { return static_cast<int>(m_Keep.size()); }
    bool IsFull() const { return Size() >= kKeepNum; }
    const Cards& Pool() const { return m_Pool; }
    const Cards& Keep() const { return m_Keep; }

private:
    Cards m_Pool;
    Cards m_Keep;
};

int Same2Penalty() {
    return NapoleonRule::USE_SAME_2() == NapoleonRule::E_SAME_2::FROM_TRICK_2 ? 5 : 0;
}

// The best cards of the plain suits, a suit drawn with probability proportional to the cards it
// has left; a suit's 2 goes first when the suit is marked for it.
void KeepBySuitLength(KeepBuilder& keep, const std::array<int, 4>& suitCount, int nTrumps) {
    std::array<Cards, 4> lists;
    const bool bSame2 = NapoleonRule::USE_SAME_2() != NapoleonRule::E_SAME_2::NONE;
    for (E_SUIT s : Trump::GetAllSuit()) {
        Cards& list = lists[static_cast<size_t>(SuitIndex(s))];
        list = Trump::GetSuitCardList(s, keep.Pool());
        SortStrongestFirst(list);
        const int c = suitCount[static_cast<size_t>(SuitIndex(s))];
        // Suits of up to three cards are marked without a draw. A longer one with 6 trumps is
        // marked for 56 of the 99 draw values, or 51 with the FROM_TRICK_2 penalty. The count c
        // covers all the cards, including those already kept.
        const bool bMarked =
            bSame2 && c <= 9 &&
            (c <= 3 || platform::Random::Range(0, 99) < 14 * (10 - nTrumps) - Same2Penalty());
        const int32_t two = Trump::GetID(s, 2);
        if (bMarked && Contains(list, two)) {
            Erase(list, two);
            list.insert(list.begin(), two);
        }
    }
    while (!keep.IsFull()) {
        int total = 0;
        for (const Cards& list : lists) {
            total += static_cast<int>(list.size());
        }
        // The pool can run out of suit cards before the hand is full; stopping here also avoids a
        // draw from an empty range.
        if (total == 0) {
            return;
        }
        // Picks a card position and finds the list it falls in. With list sizes 3, 0, 2 and 1, r
        // from 0 to 2 takes the first list, 3 or 4 the third and 5 the fourth.
        const int r = platform::Random::Range(0, total);
        int running = 0;
        for (Cards& list : lists) {
            running += static_cast<int>(list.size());
            if (!list.empty() && running > r) {
                const int32_t id = list.front();
                list.erase(list.begin());
                keep.Move(id);
                break;
            }
        }
    }
}

}  // namespace

std::vector<int32_t> AI_SelectHandBasic::ThinkDiscardCards(const Player& player,
                                                           const GameInfo& gameinfo) {
    const Cards C = player.GetCardsInSelectNapoleonHand();
    KeepBuilder keep(C);
    std::array<int, 4> suitCount = {0, 0, 0, 0};
    for (int32_t id : C) {
        if (Trump::IsValidSuit(Trump::GetSuit(id))) {
            ++suitCount[static_cast<size_t>(SuitIndex(Trump::GetSuit(id)))];
        }
    }
    const E_SUIT trump = NapoleonRule::TRUMP_SUIT();
    const int n = Trump::IsValidSuit(trump) ? suitCount[static_cast<size_t>(SuitIndex(trump))] : 0;
    const bool bHasJoker = Contains(C, Trump::GetJokerID());

    const int pointsInC = static_cast<int>(NapoleonRule::GetPointCardList(C).size());
    // The bid less the picture cards outside this hand. If the pack has 20, a bid of 14 with 9 in
    // hand gives 3; a bid of 12 with 5 gives -3, which is raised to 0 below.
    const int need = std::min(
        gameinfo.m_NapoleonDeclare.NUMBER() + pointsInC - NapoleonRule::NUMBER_OF_POINT, kKeepNum);

    for (int32_t id :
         {NapoleonRule::GetAlmighty(), NapoleonRule::GetFrontJack(), NapoleonRule::GetBackJack()}) {
        if (Contains(C, id)) {
            keep.Move(id);
        }
    }

    const Cards P = NapoleonRule::GetPointCardList(keep.Pool());
    Cards PT = Trump::GetSuitCardList(trump, P);
    Cards PO;
    for (int32_t id : P) {
        if (!Contains(PT, id)) {
            PO.push_back(id);
        }
    }
    // The target counts the special cards already kept. Below ten trumps it covers every picture
    // card up to a full hand; from ten on it stops at need and leaves the room to the later
    // stages.
    const int t = n < 10 ? std::clamp(keep.Size() + static_cast<int>(P.size()), 0, kKeepNum)
                         : std::max(need, 0);
    while (keep.Size() < t && !(PT.empty() && PO.empty())) {
        Cards& list = PT.empty() ? PO : PT;
        const int32_t id = NapoleonRule::GetNumberStrongestCardID(list);
        Erase(list, id);
        keep.Move(id);
    }

    if (!keep.IsFull() && bHasJoker) {
        keep.Move(Trump::GetJokerID());
    }

    if (!keep.IsFull()) {
        Cards TP = Trump::GetSuitCardList(trump, keep.Pool());
        const int32_t queen = NapoleonRule::GetYoromekiQueen();
        if (NapoleonRule::YOROMEKI() && !keep.IsFull() && Trump::GetSuit(queen) == trump &&
            Contains(TP, queen)) {
            // A card kept ahead of its turn must also leave TP, or the loop over TP would move it
            // again and it would fill two places.
            Erase(TP, queen);
            keep.Move(queen);
        }
        bool bSkipSame2 = false;
        const int32_t request = NapoleonRule::GetRequireJoker();
        if (NapoleonRule::REQUIRE_JOKER()) {
            if (keep.IsFull()) {
                bSkipSame2 = true;
            } else if (Trump::GetSuit(request) == trump && Contains(TP, request)) {
                Erase(TP, request);
                keep.Move(request);
            }
        }
        if (!bSkipSame2 && !keep.IsFull() &&
            NapoleonRule::USE_SAME_2() != NapoleonRule::E_SAME_2::NONE) {
            const int m = n;
            const int32_t two = Trump::GetID(trump, 2);
            // Fewer than six trumps keep the 2 without a draw. With 6 it is kept for 80 of the 99
            // draw values, with 9 for 20, each 5 lower under FROM_TRICK_2.
            if (m <= 9 &&
                (m < 6 || platform::Random::Range(0, 99) < 20 * (10 - m) - Same2Penalty()) &&
                Contains(TP, two)) {
                Erase(TP, two);
                keep.Move(two);
            }
        }
        SortStrongestFirst(TP);
        for (int32_t id : TP) {
            if (keep.IsFull()) {
                break;
            }
            keep.Move(id);
        }
        if (!keep.IsFull()) {
            bool bDone = false;
            // The request card may lie outside the trump suit; it gets a place here only when the
            // seat does not hold the Joker itself.
            if (NapoleonRule::REQUIRE_JOKER() && !bHasJoker && Contains(keep.Pool(), request)) {
                keep.Move(request);
                bDone = keep.IsFull();
            }
            if (!bDone) {
                KeepBySuitLength(keep, suitCount, n);
            }
        }
    }

    Cards discards;
    for (int32_t id : C) {
        if (!Contains(keep.Keep(), id)) {
            discards.push_back(id);
        }
    }
    return discards;
}
