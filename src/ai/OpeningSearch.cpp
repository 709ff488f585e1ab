/*
 * Judges how well a seat would do as the Napoleon by playing whole simulated matches and comparing
 * their results. PlayPlan builds one match in a fixed order: deal, adjutant card, discards, state
 * of the first trick, playout. BestPlan repeats it over numbered deals and seeds a fresh generator
 * for each plan and deal, so that plans are compared on equal terms. The discard rules all pick
 * the lowest cards by some keep value, and DiscardCandidates joins their answers with a small
 * exhaustive set.
 */
#include "ai/OpeningSearch.h"

#include <algorithm>

#include "ai/SearchRandom.h"
#include "ai/SeatView.h"

namespace opening {

namespace {

const uint64_t kPoints = cardset::PointMask();

int Worth(const SearchRules& rules, int32_t id) {
    return rules.worth[static_cast<size_t>(id)];
}

// The limit rests on the gap FromSettings leaves: trumps get 32 to 44 and the Almighty, the Joker
// and the jacks 57 to 60, while the other cards stay within 2 to 14.
bool IsPlain(const SearchRules& rules, int32_t id) {
    return Worth(rules, id) < 30;
}

// The num cards of the lowest score; score(id) gives a keep value.
template <typename Score>
uint64_t LowestBy(uint64_t cards, int num, Score score) {
    std::vector<int32_t> list = cardset::List(cards);
    // List gives ascending ids and the sort is stable, so equal scores go to the lower id and the
    // same cards always yield the same set. When num exceeds the list, the whole list is returned.
    std::stable_sort(list.begin(), list.end(),
                     [&](int32_t x, int32_t y) { return score(x) < score(y); });
    uint64_t out = 0;
    for (int i = 0; i < num && i < static_cast<int>(list.size()); ++i) {
        out |= cardset::Bit(list[static_cast<size_t>(i)]);
    }
    return out;
}

// A plain card scores its worth, 6 more for a point card and 3 for each card held in its suit,
// strong ones included. A lone 9 without a point gets 9 + 3 = 12, but a 3 without a point in a
// five-card suit gets 3 + 15 = 18 and is kept longer. Plain scores end at 14 + 6 + 39 = 59, so the
// 100 added to strong cards puts them behind every plain one.
int KeepScore(const SearchRules& rules, uint64_t cards, int32_t id) {
    if (!IsPlain(rules, id)) {
        return 100 + Worth(rules, id);
    }
    const int suitLength = cardset::Count(cards & cardset::SuitMask(Trump::GetSuit(id)));
    const int point = ((kPoints >> static_cast<unsigned>(id)) & 1U) != 0 ? 6 : 0;
    return Worth(rules, id) + point + 3 * suitLength;
}

}  // namespace

// One shuffle decides everything: the first restNum cards become the rest, then each other seat in
// turn takes up to a full hand. If the cards run out, later seats are left short; surplus cards go
// nowhere.
OpeningDeal DealOpening(int me, uint64_t myCards, uint64_t unseen, int restNum,
                        SearchRandom& random) {
    std::vector<int32_t> cards = cardset::List(unseen);
    random.Shuffle(cards);
    OpeningDeal deal;
    deal.hands[static_cast<size_t>(me)] = myCards;
    size_t next = 0;
    for (int r = 0; r < restNum && next < cards.size(); ++r) {
        deal.rest |= cardset::Bit(cards[next++]);
    }
    for (int seat = 0; seat < SearchState::kSeats; ++seat) {
        if (seat == me) {
            continue;
        }
        for (int k = 0; k < NapoleonRule::MAX_HAND && next < cards.size(); ++k) {
            deal.hands[static_cast<size_t>(seat)] |= cardset::Bit(cards[next++]);
        }
    }
    return deal;
}

// The returned state keeps a pointer to `rules`, so the rules must outlive it.
SearchState FirstTrick(const SearchRules& rules,
                       const std::array<uint64_t, SearchState::kSeats>& hands, int napoleon,
                       int32_t adjutantCard, int goal) {
    SearchState state;
    state.rules = &rules;
    state.hands = hands;
    state.leader = static_cast<int8_t>(napoleon);
    state.goal = static_cast<int8_t>(goal);
    int adjutant = napoleon;
    for (int seat = 0; seat < SearchState::kSeats; ++seat) {
        // The validity test comes first because a negative id must not reach the shift in Bit. A
        // card that lies in no hand, such as a discarded one, leaves the Napoleon alone, and both
        // shifts below then set the same bit.
        if (Trump::IsValidID(adjutantCard) &&
            (hands[static_cast<size_t>(seat)] & cardset::Bit(adjutantCard)) != 0) {
            adjutant = seat;
        }
    }
    state.napoleonSide = static_cast<uint8_t>((1U << napoleon) | (1U << adjutant));
    state.napoleon = static_cast<int8_t>(napoleon);
    state.adjutantCard = static_cast<int8_t>(adjutantCard);
    return state;
}

std::vector<int32_t> AdjutantCandidates(const SearchRules& rules, uint64_t myCards, int max) {
    std::vector<int32_t> order = {NapoleonRule::GetAlmighty()};
    if (rules.useJoker) {
        order.push_back(Trump::GetJokerID());
    }
    // Without a trump both jacks hold kNoCard, which is no usable bit number, so they may enter
    // the list only here.
    if (Trump::IsValidSuit(rules.trump)) {
        order.push_back(rules.frontJack);
        order.push_back(rules.backJack);
        for (int number : {1, 13, 12, 10, 9}) {
            order.push_back(Trump::GetID(rules.trump, number));
        }
    }
    for (Trump::E_SUIT suit : Trump::GetAllSuit()) {
        order.push_back(Trump::GetID(suit, 1));
    }
    std::vector<int32_t> result;
    for (int32_t id : order) {
        // A card can be listed twice, as the trump ace is by number and again among the aces; its
        // first and stronger place counts.
        const bool seen = std::find(result.begin(), result.end(), id) != result.end();
        if (!seen && (myCards & cardset::Bit(id)) == 0 && static_cast<int>(result.size()) < max) {
            result.push_back(id);
        }
    }
    return result;
}

// Suit lengths are taken from the whole of `cards` and do not shrink as cards are picked.
uint64_t QuickDiscards(const SearchRules& rules, uint64_t cards, int num) {
    return LowestBy(cards, num, [&](int32_t id) { return KeepScore(rules, cards, id); });
}

// Points and suit length are ignored, so a plain 3 from a long suit goes before a lone plain 9,
// the reverse of QuickDiscards.
uint64_t LowestDiscards(const SearchRules& rules, uint64_t cards, int num) {
    return LowestBy(cards, num, [&](int32_t id) {
        return IsPlain(rules, id) ? Worth(rules, id) : 100 + Worth(rules, id);
    });
}

uint64_t VoidingDiscards(const SearchRules& rules, uint64_t cards, int num) {
    uint64_t shortest = 0;
    // Starting at num + 1 admits only suits that fit into the discards completely.
    int shortestLength = num + 1;
    for (Trump::E_SUIT suit : Trump::GetAllSuit()) {
        if (suit == rules.trump) {
            continue;
        }
        uint64_t plain = 0;
        for (uint64_t s = cards & cardset::SuitMask(suit); s != 0; s &= s - 1) {
            if (IsPlain(rules, cardset::First(s))) {
                plain |= cardset::Bit(cardset::First(s));
            }
        }
        const int length = cardset::Count(plain);
        // The suit must consist of plain cards alone, since one strong card left behind would keep
        // it from being void. With num 3 and all-plain suits of 2 and 3 cards, the pair goes and
        // one card is left for QuickDiscards to choose. Equal lengths keep the suit met first;
        // with no fitting suit the result is that of QuickDiscards.
        if (length > 0 && length < shortestLength &&
            length == cardset::Count(cards & cardset::SuitMask(suit))) {
            shortest = plain;
            shortestLength = length;
        }
    }
    const uint64_t rest = QuickDiscards(rules, cards & ~shortest, num - cardset::Count(shortest));
    return shortest | rest;
}

namespace {

// Adds every set of `left` more cards from list[from..] to `out`.
void AddSubsets(const std::vector<int32_t>& list, size_t from, int left, uint64_t chosen,
                std::vector<uint64_t>& out) {
    if (left == 0) {
        // The quick rules' sets are already in `out` and often come up again here; a repeat would
        // only cost simulations.
        if (std::find(out.begin(), out.end(), chosen) == out.end()) {
            out.push_back(chosen);
        }
        return;
    }
    // Indices only rise, so each combination is built once, and the bound stops where too few
    // cards remain to complete a set. Five cards taken three at a time give 10 sets.
    for (size_t i = from; i + static_cast<size_t>(left) <= list.size(); ++i) {
        AddSubsets(list, i + 1, left - 1, chosen | cardset::Bit(list[i]), out);
    }
}

}  // namespace

std::vector<uint64_t> DiscardCandidates(const SearchRules& rules, uint64_t cards, int num,
                                        uint64_t keep, int pool) {
    const uint64_t free = cards & ~keep;
    std::vector<uint64_t> out;
    for (uint64_t set : {QuickDiscards(rules, free, num), VoidingDiscards(rules, free, num),
                         LowestDiscards(rules, free, num)}) {
        // A rule returns a short set when fewer than num cards are free. AddSubsets finds nothing
        // either in that case, so the result is empty.
        if (cardset::Count(set) == num && std::find(out.begin(), out.end(), set) == out.end()) {
            out.push_back(set);
        }
    }
    std::vector<int32_t> cheapest = cardset::List(QuickDiscards(rules, free, pool));
    AddSubsets(cheapest, 0, num, 0, out);
    return out;
}

SearchRandom DealRandom(uint64_t seed, int d) {
    return SearchRandom(SearchRandom::Mix(seed, static_cast<uint64_t>(d)));
}

SearchState PlayPlan(const SearchRules& rules, const Plan& plan, SearchRandom& random) {
    // More than a full hand means the rest cards are already in myCards, so none are dealt and
    // `all` equals myCards.
    const bool hasRest = cardset::Count(plan.myCards) > NapoleonRule::MAX_HAND;
    const OpeningDeal deal =
        DealOpening(plan.me, plan.myCards, plan.unseen, hasRest ? 0 : rules.restCardNum, random);
    const uint64_t all = plan.myCards | deal.rest;
    int32_t adjutant = plan.adjutantCard;
    if (!Trump::IsValidID(adjutant)) {
        // Chosen from plan.myCards and not from `all`, so the naming does not profit from rest
        // cards the seat has yet to see. If the card then turns up in the rest, the Napoleon may
        // play without a partner.
        const std::vector<int32_t> best = AdjutantCandidates(rules, plan.myCards, 1);
        adjutant = best.empty() ? NapoleonRule::GetAlmighty() : best.front();
    }
    const uint64_t discards =
        plan.discards != 0 ? plan.discards : QuickDiscards(rules, all, rules.restCardNum);
    std::array<uint64_t, SearchState::kSeats> hands = deal.hands;
    hands[static_cast<size_t>(plan.me)] = all & ~discards;
    SearchState state = FirstTrick(rules, hands, plan.me, adjutant, plan.goal);
    state.discards = discards;
    state.basicSeats = plan.basicSeats;
    Playout(state, random);
    return state;
}

namespace {

// Adds deals [from, to) of every plan in `which` to its total.
void PlayDeals(const SearchRules& rules, const std::vector<Plan>& plans,
               const std::vector<size_t>& which, uint64_t seed, int from, int to,
               std::vector<double>& total, SearchClock& clock, const char* what) {
    // The clock is asked only between deals, so the plans in `which` have always played the same
    // number of deals and their totals stay comparable.
    for (int d = from; d < to && !clock.Expired(what); ++d) {
        for (size_t i : which) {
            SearchRandom random = DealRandom(seed, d);
            total[i] += PlayPlan(rules, plans[i], random).ValueFor(true);
        }
    }
}

}  // namespace

size_t BestPlan(const SearchRules& rules, const std::vector<Plan>& plans, uint64_t seed, int deals,
                size_t finalists, SearchClock& clock, const char* what) {
    // An empty list also gives 0, so the caller must check for plans before using the index.
    if (plans.size() <= 1) {
        return 0;
    }
    std::vector<double> total(plans.size(), 0.0);
    std::vector<size_t> which(plans.size());
    for (size_t i = 0; i < which.size(); ++i) {
        which[i] = i;
    }
    int played = 0;
    if (finalists > 0 && plans.size() > finalists) {
        // With 256 deals the first round plays deals 0 to 63 and the second goes on from 64,
        // adding to the same totals.
        played = std::max(1, deals / 4);
        PlayDeals(rules, plans, which, seed, 0, played, total, clock, what);
        std::stable_sort(which.begin(), which.end(),
                         [&](size_t x, size_t y) { return total[x] > total[y]; });
        which.resize(finalists);
        // Back to index order, so that the strict comparison below gives ties to the lowest index.
        // If time ran out before the first deal, all totals are 0 and plan 0 is returned.
        std::sort(which.begin(), which.end());
    }
    PlayDeals(rules, plans, which, seed, played, deals, total, clock, what);
    size_t best = which.front();
    for (size_t i : which) {
        if (total[i] > total[best]) {
            best = i;
        }
    }
    return best;
}

}  // namespace opening
