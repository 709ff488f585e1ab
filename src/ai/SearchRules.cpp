/*
 * Turns the process-wide rule settings into a SearchRules value and answers from it which card
 * wins a trick. FromSettings must place the trump and the jacks first, because the worth table,
 * the named set and the strength order are derived from them. TrickWinner gathers the candidate
 * for each way of winning in one pass and then lets wayAtRank choose. The cardset functions
 * convert between card lists and bit sets, always in ascending id order.
 */
#include "ai/SearchRules.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "match/Player.h"

namespace {

using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;

constexpr int NumberStrength(int32_t id) {
    const int number = Trump::GetNumber(id);
    return number == 1 ? 14 : number;
}

constexpr int Way(E_HOW_TO_WIN way) {
    return static_cast<int>(way);
}

// Three-way by strength as NapoleonRule::SortByStrength judges it, for the given trump.
int CompareStrength(const SearchRules& rules, int32_t x, int32_t y) {
    const auto rank = [&](int32_t id) {
        if (NapoleonRule::IsAlmighty(id)) {
            return 0;
        }
        if (Trump::IsJoker(id)) {
            return 1;
        }
        // Without a trump the jacks are kNoCard and match no id, so ranks 2 and 3 stay unused.
        if (id == rules.frontJack) {
            return 2;
        }
        if (id == rules.backJack) {
            return 3;
        }
        return Trump::GetSuit(id) == rules.trump ? 4 : 5;
    };
    const int rx = rank(x);
    const int ry = rank(y);
    if (rx != ry) {
        return rx < ry ? -1 : 1;
    }
    // Each rank below 4 belongs to a single card, so equal ranks mean the same card.
    if (rx < 4) {
        return 0;
    }
    const int nx = NumberStrength(x);
    const int ny = NumberStrength(y);
    // Suits are not compared in rank 5: two plain 9s return 0 and the stable sort of
    // FillStrengthOrder leaves them as they were.
    return nx == ny ? 0 : (nx > ny ? -1 : 1);
}

void FillStrengthOrder(SearchRules& rules) {
    std::vector<int32_t> cards;
    for (int32_t id = 0; id < Trump::TRUMP_NUM; ++id) {
        cards.push_back(id);
    }
    // The display order has to be set before the stable sort, as it is what remains between cards
    // of equal strength.
    Player::SortCardsForUI(cards);
    std::stable_sort(cards.begin(), cards.end(),
                     [&](int32_t x, int32_t y) { return CompareStrength(rules, x, y) < 0; });
    for (size_t i = 0; i < cards.size(); ++i) {
        rules.byStrength[i] = static_cast<int8_t>(cards[i]);
    }
}

}  // namespace

SearchRules SearchRules::FromSettings(Trump::E_SUIT trump) {
    SearchRules rules;
    rules.trump = trump;
    if (Trump::IsValidSuit(trump)) {
        rules.frontJack = Trump::GetID(trump, 11);
        // Suits pair up as 0 with 3 and 1 with 2: for trump 1 the back jack is the jack of suit 3
        // - 1 = 2.
        rules.backJack = Trump::GetID(static_cast<Trump::E_SUIT>(3 - static_cast<int>(trump)), 11);
    }
    rules.yoromeki = NapoleonRule::YOROMEKI();
    rules.requireJoker = NapoleonRule::REQUIRE_JOKER();
    rules.useJoker = NapoleonRule::USE_JOKER();
    rules.restCardNum = NapoleonRule::REST_CARD_NUM();
    // Entry 0 stays false, as tricks are counted from 1.
    for (int t = 1; t <= NapoleonRule::MAX_HAND; ++t) {
        rules.same2Trick[static_cast<size_t>(t)] = NapoleonRule::IsSame2EnabledTrick(t);
    }
    // Inverts GetStrength, from way to rank, so that TrickWinner can walk the ways from rank 0
    // upward. If two ways share a rank the lower enum value is kept, and NUM marks a rank nobody
    // holds.
    for (int rank = 0; rank < NapoleonRule::HOW_TO_WIN_NUM; ++rank) {
        rules.wayAtRank[static_cast<size_t>(rank)] = E_HOW_TO_WIN::NUM;
        for (int i = 0; i < NapoleonRule::HOW_TO_WIN_NUM; ++i) {
            if (NapoleonRule::GetStrength(static_cast<E_HOW_TO_WIN>(i)) == rank) {
                rules.wayAtRank[static_cast<size_t>(rank)] = static_cast<E_HOW_TO_WIN>(i);
                break;
            }
        }
    }
    for (int32_t id = 0; id < Trump::TRUMP_NUM; ++id) {
        int8_t worth = static_cast<int8_t>(NumberStrength(id));
        // The order of the tests matters: an Almighty or front jack of the trump suit must get its
        // own value and not 30 plus its number. Ordinary trumps run from 32 for the 2 to 44 for
        // the ace, above every plain card.
        if (NapoleonRule::IsAlmighty(id)) {
            worth = 60;
        } else if (Trump::IsJoker(id)) {
            worth = 59;
        } else if (id == rules.frontJack) {
            worth = 58;
        } else if (id == rules.backJack) {
            worth = 57;
        } else if (Trump::GetSuit(id) == trump) {
            worth = static_cast<int8_t>(30 + NumberStrength(id));
        }
        rules.worth[static_cast<size_t>(id)] = worth;
    }
    rules.same2 = NapoleonRule::USE_SAME_2();
    rules.named = cardset::Bit(NapoleonRule::GetAlmighty());
    for (int32_t jack : {rules.frontJack, rules.backJack}) {
        // The test keeps kNoCard, a negative id, out of the shift in Bit.
        rules.named |= Trump::IsValidID(jack) ? cardset::Bit(jack) : 0;
    }
    FillStrengthOrder(rules);
    return rules;
}

// Works on unfinished tricks too, where the answer is only the winner so far: a later card can
// still beat it or undo a Same-2. The result is a position in `cards`, to be added to the leader
// for a seat.
int SearchRules::TrickWinner(int trick, const int8_t* cards, int count) const {
    if (count <= 0) {
        return -1;
    }
    const Trump::E_SUIT lead = LeadSuit(cards[0]);
    int almighty = -1;
    int front = -1;
    int back = -1;
    int queen = -1;
    int leadTwo = -1;
    bool hasTwo = false;
    bool allLeadSuit = true;
    int bestTrump = -1;
    int bestTrumpNumber = 0;
    int bestLead = -1;
    int bestLeadNumber = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t id = cards[i];
        // A Joker is passed over altogether, so it does not spoil allLeadSuit, and it can win only
        // through the JOKER way, which asks for it in first place.
        if (Trump::IsJoker(id)) {
            continue;
        }
        const Trump::E_SUIT suit = Trump::GetSuit(id);
        const int number = NumberStrength(id);
        // Named cards also go on to the suit comparisons below; the front jack, for one, is a
        // candidate for bestTrump as an 11.
        if (NapoleonRule::IsAlmighty(id)) {
            almighty = i;
        } else if (id == frontJack) {
            front = i;
        } else if (id == backJack) {
            back = i;
        } else if (NapoleonRule::IsYoromekiQueen(id)) {
            queen = i;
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
    winner[Way(E_HOW_TO_WIN::YOROMEKI)] = (yoromeki && queen >= 0 && almighty >= 0) ? queen : -1;
    winner[Way(E_HOW_TO_WIN::ALMIGHTY)] = almighty;
    winner[Way(E_HOW_TO_WIN::JOKER)] = Trump::IsJoker(cards[0]) ? 0 : -1;
    winner[Way(E_HOW_TO_WIN::FRONT_JACK)] = front;
    winner[Way(E_HOW_TO_WIN::BACK_JACK)] = back;
    // The range test guards the index into same2Trick.
    const bool same2 =
        trick >= 1 && trick <= NapoleonRule::MAX_HAND && same2Trick[static_cast<size_t>(trick)];
    winner[Way(E_HOW_TO_WIN::SAME_2)] =
        (allLeadSuit && hasTwo && leadTwo >= 0 && same2) ? leadTwo : -1;
    winner[Way(E_HOW_TO_WIN::TRUMP)] = bestTrump;
    winner[Way(E_HOW_TO_WIN::LEAD)] = bestLead;
    // The first way with a candidate decides. For a heart 9, a heart King and a trump 3, none of
    // them named, LEAD holds position 1 and TRUMP position 2; whichever has the lower rank is
    // returned.
    for (E_HOW_TO_WIN way : wayAtRank) {
        if (way == E_HOW_TO_WIN::NUM) {
            continue;
        }
        const int index = winner[static_cast<size_t>(way)];
        if (index >= 0) {
            return index;
        }
    }
    return -1;
}

namespace cardset {

// An empty set gives 64, which is no card, so callers must rule it out.
int32_t First(uint64_t set) {
    return static_cast<int32_t>(std::countr_zero(set));
}

int32_t Nth(uint64_t set, int n) {
    // Each step clears the lowest bit: for {3, 7, 20} and n = 1 the 3 goes and First finds 7.
    for (int i = 0; i < n; ++i) {
        set &= set - 1;
    }
    return First(set);
}

uint64_t Of(const std::vector<int32_t>& cards) {
    uint64_t set = 0;
    for (int32_t id : cards) {
        // Invalid ids would shift out of range, so they are dropped; duplicates merge into one
        // bit.
        if (Trump::IsValidID(id)) {
            set |= Bit(id);
        }
    }
    return set;
}

std::vector<int32_t> List(uint64_t set) {
    std::vector<int32_t> cards;
    for (; set != 0; set &= set - 1) {
        cards.push_back(First(set));
    }
    return cards;
}

uint64_t PointMask() {
    uint64_t mask = 0;
    // Stops before the Joker, which therefore never counts as a point card.
    for (int32_t id = 0; id < Trump::JOKER_ID; ++id) {
        if (NapoleonRule::IsPointCard(id)) {
            mask |= Bit(id);
        }
    }
    return mask;
}

}  // namespace cardset
