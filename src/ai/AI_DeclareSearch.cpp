/*
 * Estimates for each trump suit how likely the seat is to make a bid, by playing random deals with
 * itself as the Napoleon. Simulate returns a cumulative tally, CheapestNumber gives the number the
 * suit would have to bid, and ThinkDeclare divides the tally at that number by the deals played.
 * One clock covers the whole decision, so suits tried late may get fewer deals.
 */
#include "ai/AI_DeclareSearch.h"

#include <optional>

#include "ai/OpeningSearch.h"
#include "ai/SearchClock.h"
#include "ai/SearchRandom.h"
#include "ai/SeatView.h"
#include "match/GameInfo.h"
#include "match/Player.h"

namespace {

constexpr int kMost = NapoleonRule::MOST_DECLARE_CARD_NUMBER;

// made[n]: in how many deals the side took at least n picture cards.
using Tally = std::array<int, kMost + 1>;

Tally Simulate(const Player& player, const GameInfo& gameinfo, Trump::E_SUIT suit, int deals,
               uint64_t seed, SearchClock& clock, int& played) {
    const SearchRules rules = SearchRules::FromSettings(suit);
    opening::Plan plan;
    plan.me = static_cast<int>(player.m_ePlayer);
    plan.myCards = cardset::Of(player.m_DealtCards);
    plan.unseen = cardset::Of(NapoleonRule::GetCards()) & ~plan.myCards;
    plan.goal = kMost;
    plan.basicSeats = BasicSeats(gameinfo, plan.me);
    SearchRandom random(seed);
    Tally made{};
    played = 0;
    for (int d = 0; d < deals && !clock.Expired("宣言"); ++d, ++played) {
        const int points = opening::PlayPlan(rules, plan, random).NapoleonPoints();
        // The tally is cumulative: a deal worth 13 points raises made[0] to made[13], so made[n] /
        // played is directly the chance of taking at least n.
        for (int n = 0; n <= points && n <= kMost; ++n) {
            ++made[static_cast<size_t>(n)];
        }
    }
    return made;
}

// The cheapest declaration of the suit above the last one (none declared: the least number).
int CheapestNumber(Trump::E_SUIT suit, const std::optional<S_Declare>& last, int least) {
    if (!last) {
        return least;
    }
    // A suit with a smaller enum value outranks a larger one at the same number. After 13 in the
    // suit of value 2, value 1 may bid 13, while values 2 and 3 need 14.
    const int number = static_cast<int>(suit) < static_cast<int>(last->SUIT()) ? last->NUMBER()
                                                                               : last->NUMBER() + 1;
    return number < least ? least : number;
}

}  // namespace

S_Declare AI_DeclareSearch::ThinkDeclare(const Player& player, const GameInfo& gameinfo) {
    const std::optional<S_Declare> last = gameinfo.GetLastDeclare();
    const bool must = gameinfo.IsMustDeclare();
    const int least = NapoleonRule::LEAST_DECLARE_CARD_NUMBER();
    if (last && last->IsSpade20()) {
        return S_Declare();
    }
    const double need = last ? kMakeChance : kOpeningMakeChance;
    const uint64_t seed = DecisionSeed(player, gameinfo, 0xDEC1A3E);
    SearchClock clock(m_Budget.timeCapSeconds);
    std::optional<S_Declare> best;
    double bestChance = -1.0;
    for (Trump::E_SUIT suit : Trump::GetAllSuit()) {
        int played = 0;
        const Tally made =
            Simulate(player, gameinfo, suit, m_Budget.openingDeals, seed, clock, played);
        const int number = CheapestNumber(suit, last, least);
        // Keeps the index into made in range and avoids a division by zero when the clock ran out
        // before the suit's first deal.
        if (number > kMost || played == 0) {
            continue;
        }
        const double chance = static_cast<double>(made[static_cast<size_t>(number)]) / played;
        // A forced bid drops the threshold but still goes to the best chance; the strict
        // comparison leaves ties with the earlier suit.
        if ((chance >= need || must) && chance > bestChance) {
            best = S_Declare(true, suit, number);
            bestChance = chance;
        }
    }
    return best ? *best : S_Declare();
}
