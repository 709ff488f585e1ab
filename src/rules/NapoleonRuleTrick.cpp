// Trick judgement, legal plays, the static strength order and the declaration order.
#include <string>

#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"

namespace {

using E_SUIT = Trump::E_SUIT;
using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;

// Ace above King: 14 for the Ace, the number otherwise (0 for the Joker).
constexpr int NumberStrength(int32_t id) {
    const int number = Trump::GetNumber(id);
    return number == 1 ? 14 : number;
}

// What one pass over a trick finds; indices are positions in the trick, -1 when absent.
struct TrickScan {
    E_SUIT lead = E_SUIT::NUM;
    int almighty = -1;
    int frontJack = -1;
    int backJack = -1;
    int yoromekiQueen = -1;
    int two = -1;  // the 2 of the lead suit
    bool hasTwo = false;
    bool allLeadSuit = true;
    int bestTrump = -1;
    int bestLead = -1;
};

TrickScan ScanTrick(std::span<const int32_t> cards) {
    TrickScan scan;
    const E_SUIT trump = NapoleonRule::TRUMP_SUIT();
    const int32_t frontJack = NapoleonRule::GetFrontJack();
    // Asked at most once per trick: without a trump the question writes an error line.
    bool backJackKnown = false;
    int32_t backJack = Trump::INVALID_ID;
    scan.lead = Trump::IsJoker(cards[0]) ? trump : Trump::GetSuit(cards[0]);
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        const int32_t id = cards[static_cast<std::size_t>(i)];
        const bool joker = Trump::IsJoker(id);
        const E_SUIT suit = Trump::GetSuit(id);
        if (NapoleonRule::IsAlmighty(id)) {
            scan.almighty = i;
        } else if (!joker) {
            if (!backJackKnown && id != frontJack) {
                backJack = NapoleonRule::GetBackJack();
                backJackKnown = true;
            }
            if (id == frontJack) {
                scan.frontJack = i;
            } else if (id == backJack) {
                scan.backJack = i;
            } else if (NapoleonRule::IsYoromekiQueen(id)) {
                scan.yoromekiQueen = i;
            }
        }
        if (Trump::GetNumber(id) == 2) {
            scan.hasTwo = true;
            if (suit == scan.lead) {
                scan.two = i;
            }
        }
        if (joker) {
            continue;  // the Joker is neither a trump nor a lead-suit card by number
        }
        if (suit != scan.lead) {
            scan.allLeadSuit = false;
        }
        if (suit == trump &&
            (scan.bestTrump < 0 ||
             NumberStrength(id) >
                 NumberStrength(cards[static_cast<std::size_t>(scan.bestTrump)]))) {
            scan.bestTrump = i;
        }
        if (suit == scan.lead &&
            (scan.bestLead < 0 ||
             NumberStrength(id) > NumberStrength(cards[static_cast<std::size_t>(scan.bestLead)]))) {
            scan.bestLead = i;
        }
    }
    return scan;
}

// The winning index if the way applies to the scanned trick, else -1.
int ApplyWay(E_HOW_TO_WIN way, int trick, std::span<const int32_t> cards, const TrickScan& scan) {
    switch (way) {
        case E_HOW_TO_WIN::YOROMEKI:
            return (NapoleonRule::YOROMEKI() && scan.yoromekiQueen >= 0 && scan.almighty >= 0)
                       ? scan.yoromekiQueen
                       : -1;
        case E_HOW_TO_WIN::ALMIGHTY:
            return scan.almighty;
        case E_HOW_TO_WIN::JOKER:
            return Trump::IsJoker(cards[0]) ? 0 : -1;
        case E_HOW_TO_WIN::FRONT_JACK:
            return scan.frontJack;
        case E_HOW_TO_WIN::BACK_JACK:
            return scan.backJack;
        case E_HOW_TO_WIN::SAME_2:
            return (scan.allLeadSuit && scan.hasTwo && scan.two >= 0 &&
                    NapoleonRule::IsSame2EnabledTrick(trick))
                       ? scan.two
                       : -1;
        case E_HOW_TO_WIN::TRUMP:
            return scan.bestTrump;
        case E_HOW_TO_WIN::LEAD:
            return scan.bestLead;
        default:
            platform::Log::Error(NameOf(way) + "は無効");
            return -1;
    }
}

}  // namespace

int NapoleonRule::JudgeTrickWinner(int trick, const std::vector<int32_t>& cards,
                                   E_HOW_TO_WIN& eHTW) {
    return JudgeTrickWinner(trick, std::span<const int32_t>(cards), eHTW);
}

int NapoleonRule::JudgeTrickWinner(int trick, std::span<const int32_t> cards, E_HOW_TO_WIN& eHTW) {
    if (cards.empty()) {
        platform::Log::Error("カードが一枚も出されていない");
        eHTW = E_HOW_TO_WIN::NUM;
        return -1;
    }
    const TrickScan scan = ScanTrick(cards);
    for (int rank = 0; rank < HOW_TO_WIN_NUM; ++rank) {
        eHTW = WhatIsStrength(rank);
        const int winner = ApplyWay(eHTW, trick, cards, scan);
        if (winner >= 0) {
            return winner;
        }
    }
    platform::Log::Error("ここに来てはならない");
    eHTW = E_HOW_TO_WIN::NUM;
    return -1;
}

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
        if (n > nb || (n == nb && Trump::SortBySuit(id, best) < 0)) {
            best = id;
        }
    }
    return best;
}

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
