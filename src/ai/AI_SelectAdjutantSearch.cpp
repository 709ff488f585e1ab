#include "ai/AI_SelectAdjutantSearch.h"

#include "ai/OpeningSearch.h"
#include "ai/SearchClock.h"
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
    const std::vector<int32_t> candidates =
        opening::AdjutantCandidates(rules, plan.myCards, kCandidates);
    if (candidates.empty()) {
        return NapoleonRule::GetAlmighty();
    }
    std::vector<opening::Plan> plans(candidates.size(), plan);
    for (size_t i = 0; i < candidates.size(); ++i) {
        plans[i].adjutantCard = candidates[i];
    }
    SearchClock clock(m_Budget.timeCapSeconds);
    const size_t best = opening::BestPlan(rules, plans, DecisionSeed(player, gameinfo, 0xAD1A7A),
                                          m_Budget.openingDeals, kCandidates, clock, "副官");
    return candidates[best];
}
