// Trick judgement, legal plays, the static strength order and the declaration order.
#include <array>
#include <string>

#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"
#include "rules/NapoleonRuleSettings.h"

namespace {

using E_SUIT = Trump::E_SUIT;
using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;

// Ace above King: 14 for the Ace, the number otherwise (0 for the Joker).
constexpr int NumberStrength(int32_t id) {
    const int number = Trump::GetNumber(id);
    return number == 1 ? 14 : number;
}

// The winning position of every way to win, found in one pass over the trick; -1 where the
// way does not apply.
std::array<int, NapoleonRule::HOW_TO_WIN_NUM> ScanTrick(int trick, std::span<const int32_t> cards) {
    const NapoleonRuleSettings& settings = g_napoleonRuleSettings;
    const E_SUIT trump = settings.trumpSuit;
    const int32_t frontJack = settings.frontJack;
    // Without a trump the back jack is asked for (once), which writes its error line.
    int32_t backJack = settings.backJack;
    // With a trump this starts true, so the cached back jack is used and GetBackJack is not called
    // in the loop.
    bool backJackAsked = trump != E_SUIT::NUM;

    // A led Joker asks for the trump suit. If there is no trump either, lead is NUM, which matches
    // no suited card, so LEAD and SAME_2 find no position.
    const E_SUIT lead = Trump::IsJoker(cards[0]) ? trump : Trump::GetSuit(cards[0]);
    int almighty = -1;
    int front = -1;
    int back = -1;
    int queen = -1;
    int leadTwo = -1;
    bool hasTwo = false;
    bool allLeadSuit = true;
    int bestTrump = -1;
    // Zero lies below every suited card, whose strength runs from 2 to 14, so the first trump seen
    // is taken. The same holds for bestLeadNumber.
    int bestTrumpNumber = 0;
    int bestLead = -1;
    int bestLeadNumber = 0;
    const int count = static_cast<int>(cards.size());
    for (int i = 0; i < count; ++i) {
        const int32_t id = cards[static_cast<std::size_t>(i)];
        if (Trump::IsJoker(id)) {
            continue;  // the Joker is no Almighty, no jack, no 2, no trump and follows any lead
        }
        const E_SUIT suit = Trump::GetSuit(id);
        const int number = NumberStrength(id);
        // The chain gives a card one special role at most: a card that is the Almighty is not also
        // recorded as a jack or as the Yoromeki queen. The suit and number checks further down
        // still run for it.
        if (NapoleonRule::IsAlmighty(id)) {
            almighty = i;
        } else if (id == frontJack) {
            front = i;
        } else {
            if (!backJackAsked) {
                backJack = NapoleonRule::GetBackJack();
                backJackAsked = true;
            }
            if (id == backJack) {
                back = i;
            } else if (NapoleonRule::IsYoromekiQueen(id)) {
                queen = i;
            }
        }
        if (number == 2) {
            hasTwo = true;
            if (suit == lead) {
                leadTwo = i;
            }
        }
        if (suit != lead) {
            allLeadSuit = false;
        } else if (number > bestLeadNumber) {
            bestLead = i;
            bestLeadNumber = number;
        }
        if (suit == trump && number > bestTrumpNumber) {
            bestTrump = i;
            bestTrumpNumber = number;
        }
    }

    std::array<int, NapoleonRule::HOW_TO_WIN_NUM> winner{};
    // The queen wins only if the Almighty lies in the same trick, in either order. With the
    // Almighty at position 1 and the queen at 3, the result is 3.
    winner[static_cast<std::size_t>(E_HOW_TO_WIN::YOROMEKI)] =
        (settings.yoromeki && queen >= 0 && almighty >= 0) ? queen : -1;
    winner[static_cast<std::size_t>(E_HOW_TO_WIN::ALMIGHTY)] = almighty;
    winner[static_cast<std::size_t>(E_HOW_TO_WIN::JOKER)] = Trump::IsJoker(cards[0]) ? 0 : -1;
    winner[static_cast<std::size_t>(E_HOW_TO_WIN::FRONT_JACK)] = front;
    winner[static_cast<std::size_t>(E_HOW_TO_WIN::BACK_JACK)] = back;
    // Every card but the Joker must follow the lead, and the 2 must be of that suit. For 17, 25,
    // 52, 14, 21 (5, King, Joker, 2 and 9, all Hearts but the Joker) the result is position 3,
    // provided the rule is on for this trick.
    winner[static_cast<std::size_t>(E_HOW_TO_WIN::SAME_2)] =
        (allLeadSuit && hasTwo && leadTwo >= 0 && NapoleonRule::IsSame2EnabledTrick(trick))
            ? leadTwo
            : -1;
    winner[static_cast<std::size_t>(E_HOW_TO_WIN::TRUMP)] = bestTrump;
    winner[static_cast<std::size_t>(E_HOW_TO_WIN::LEAD)] = bestLead;
    return winner;
}

}  // namespace

int NapoleonRule::JudgeTrickWinner(int trick, const std::vector<int32_t>& cards,
                                   E_HOW_TO_WIN& eHTW) {
    return JudgeTrickWinner(trick, std::span<const int32_t>(cards), eHTW);
}

int NapoleonRule::JudgeTrickWinner(int trick, std::span<const int32_t> cards, E_HOW_TO_WIN& eHTW) {
    // ScanTrick reads cards[0] unchecked, so an empty trick has to be turned away before it is
    // called.
    if (cards.empty()) {
        platform::Log::Error("カードが一枚も出されていない");
        eHTW = E_HOW_TO_WIN::NUM;
        return -1;
    }
    const auto winner = ScanTrick(trick, cards);
    const auto& wayAtRank = g_napoleonRuleSettings.wayAtRank;
    // Ranks go from strongest to weakest, and the first way that has a position decides. The
    // result is a position in play order, not a seat; S_TrickInfo::GetPlayer turns it into one.
    for (int rank = 0; rank < HOW_TO_WIN_NUM; ++rank) {
        eHTW = wayAtRank[static_cast<std::size_t>(rank)];
        if (eHTW == E_HOW_TO_WIN::NUM) {
            eHTW = WhatIsStrength(rank);  // writes the line for a rank that no way holds
            platform::Log::Error(NameOf(eHTW) + "は無効");
            continue;
        }
        const int index = winner[static_cast<std::size_t>(eHTW)];
        if (index >= 0) {
            return index;
        }
    }
    // A valid first card already gives a position to LEAD, or to JOKER if the Joker led, so the
    // loop runs out for such a trick only when wayAtRank lacks that way.
    platform::Log::Error("ここに来てはならない");
    eHTW = E_HOW_TO_WIN::NUM;
    return -1;
}

// The result is a card number, not a strength: 1 means the Ace and is the highest answer, while 0
// means no card of the suit. For King and Ace it is 1, for King and 10 it is 13.
int NapoleonRule::GetBigCardNumberInSameSuit(Trump::E_SUIT suit, const std::vector<int32_t>& list) {
    int best = 0;
    for (int32_t id : list) {
        if (!Trump::IsSuit(suit, id)) {
            continue;
        }
        const int number = Trump::GetNumber(id);
        if (number == 1) {
            return 1;
        }
        if (number > best) {
            best = number;
        }
    }
    return best;
}

// A negative result puts x first, as the stronger card. This is a fixed order for cards outside a
// trick; it knows neither the lead nor wayAtRank, so it can't replace JudgeTrickWinner.
int NapoleonRule::SortByStrength(int32_t x, int32_t y) {
    if (x == y) {
        return 0;
    }
    if (IsAlmighty(x) || IsAlmighty(y)) {
        return IsAlmighty(x) ? -1 : 1;
    }
    if (Trump::IsJoker(x) || Trump::IsJoker(y)) {
        return Trump::IsJoker(x) ? -1 : 1;
    }
    const int32_t frontJack = GetFrontJack();
    if (x == frontJack || y == frontJack) {
        return x == frontJack ? -1 : 1;
    }
    const int32_t backJack = GetBackJack();
    if (x == backJack || y == backJack) {
        return x == backJack ? -1 : 1;
    }
    const E_SUIT sx = Trump::GetSuit(x);
    const E_SUIT sy = Trump::GetSuit(y);
    // Suit counts only when exactly one card is a trump: a trump 2 goes before a plain Ace. Two
    // plain cards of different suits compare by number alone, so equal numbers give 0 although the
    // cards differ.
    if (sx != sy) {
        const E_SUIT trump = TRUMP_SUIT();
        if (sx == trump) {
            return -1;
        }
        if (sy == trump) {
            return 1;
        }
    }
    const int nx = NumberStrength(x);
    const int ny = NumberStrength(y);
    if (nx > ny) {
        return -1;
    }
    if (nx < ny) {
        return 1;
    }
    return 0;
}

bool NapoleonRule::HasCardofLeadingSuit(Trump::E_SUIT lead, const std::vector<int32_t>& list) {
    for (int32_t id : list) {
        if (Trump::IsSuit(lead, id)) {
            return true;
        }
    }
    return false;
}

std::vector<int32_t> NapoleonRule::GetEnableUseList(Trump::E_SUIT lead,
                                                    const std::vector<int32_t>& hand) {
    // The Joker does not count as a card of a real suit, so holding it does not force a player to
    // follow. With Hearts led, the hand 2, 21, 52 may play 21 or 52, but the hand 2, 52 may play
    // both cards.
    if (!HasCardofLeadingSuit(lead, hand)) {
        return hand;
    }
    std::vector<int32_t> result;
    result.reserve(hand.size());
    for (int32_t id : hand) {
        if (Trump::IsSuit(lead, id) || Trump::IsJoker(id)) {
            result.push_back(id);
        }
    }
    return result;
}

std::vector<int32_t> NapoleonRule::GetPointCardList(const std::vector<int32_t>& list) {
    std::vector<int32_t> result;
    for (int32_t id : list) {
        if (IsPointCard(id)) {
            result.push_back(id);
        }
    }
    return result;
}

int32_t NapoleonRule::GetNumberStrongestCardID(const std::vector<int32_t>& cards) {
    // The Joker stands for "nothing found yet" and is also the result when the list is empty or
    // holds no valid suited card, so callers must expect it.
    int32_t best = Trump::GetJokerID();
    for (int32_t id : cards) {
        if (!Trump::IsValidID(id) || Trump::IsJoker(id)) {
            continue;
        }
        if (Trump::IsJoker(best)) {
            best = id;
            continue;
        }
        const int n = NumberStrength(id);
        const int nb = NumberStrength(best);
        // Equal numbers go to the suit with the lower value: of the Kings 25 (Heart) and 12
        // (Spade), 12 is kept whatever the order of the list.
        if (n > nb || (n == nb && Trump::SortBySuit(id, best) < 0)) {
            best = id;
        }
    }
    return best;
}

// The sign is opposite to SortByStrength: 1 means x is stronger. The number decides first, then
// the lower suit value, so 14 Clubs beats 13 Spades and 13 Spades beats 13 Hearts. m_bDeclare is
// not looked at, so passes have to be sorted out beforehand.
int NapoleonRule::CompareDeclareStrength(const S_Declare& x, const S_Declare& y) {
    if (x.m_nNumber != y.m_nNumber) {
        return x.m_nNumber > y.m_nNumber ? 1 : -1;
    }
    const auto sx = static_cast<int32_t>(x.m_eSuit);
    const auto sy = static_cast<int32_t>(y.m_eSuit);
    if (sx != sy) {
        return sx < sy ? 1 : -1;
    }
    return 0;
}
