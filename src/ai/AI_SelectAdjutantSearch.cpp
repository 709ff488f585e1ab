/*
 * Scores a few candidate cards by playing the opening plan with each one as the adjutant card, and
 * returns the card with the highest summed value. The plan is filled once from the player and the
 * declaration, and only adjutantCard changes between candidates.
 */
#include "ai/AI_SelectAdjutantSearch.h"

#include "ai/OpeningSearch.h"
#include "ai/SearchClock.h"
#include "ai/SearchRandom.h"
#include "ai/SeatView.h"
#include "match/GameInfo.h"
#include "match/Player.h"

int32_t AI_SelectAdjutantSearch::ThinkSelectCard(const Player& player, const GameInfo& gameinfo) {
    const Trump::E_SUIT trump = gameinfo.m_NapoleonDeclare.SUIT();
    const SearchRules rules = SearchRules::FromSettings(trump);
    opening::Plan plan;
    plan.me = static_cast<int>(player.m_ePlayer);
    plan.myCards = cardset::Of(player.GetCardsInSelectNapoleonHand());
    plan.unseen = cardset::Of(NapoleonRule::GetCards()) & ~plan.myCards;
    plan.goal = gameinfo.m_NapoleonDeclare.NUMBER();
    plan.basicSeats = BasicSeats(gameinfo, plan.me);
    const std::vector<int32_t> candidates =
        opening::AdjutantCandidates(rules, plan.myCards, kCandidates);
    // With nothing to compare, the Almighty is named, so candidates.front() below is only reached
    // on a non-empty list.
    if (candidates.empty()) {
        return NapoleonRule::GetAlmighty();
    }
    const uint64_t seed = DecisionSeed(player, gameinfo, 0xAD1A7A);
    SearchClock clock(m_Budget.timeCapSeconds);
    int32_t best = candidates.front();
    double bestValue = -1.0;
    for (int32_t card : candidates) {
        plan.adjutantCard = card;
        SearchRandom random(seed);  // the same deals for every candidate
        double value = 0.0;
        for (int d = 0; d < m_Budget.openingDeals && !clock.Expired("副官"); ++d) {
            value += opening::PlayPlan(rules, plan, random).ValueFor(true);
        }
        // Starting from -1, a sum of zero is enough for the first candidate; later ones must be
        // strictly better, so ties keep the earlier card.
        if (value > bestValue) {
            best = card;
            bestValue = value;
        }
    }
    return best;
}
