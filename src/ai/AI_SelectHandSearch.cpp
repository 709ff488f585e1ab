/*
 * Turns each candidate set of discards into its own opening plan and lets BestPlan choose among
 * them by simulation. The plans share everything but their discards.
 */
#include "ai/AI_SelectHandSearch.h"

#include "ai/OpeningSearch.h"
#include "ai/SearchClock.h"
#include "ai/SeatView.h"
#include "match/GameInfo.h"
#include "match/Player.h"

std::vector<int32_t> AI_SelectHandSearch::ThinkDiscardCards(const Player& player,
                                                            const GameInfo& gameinfo) {
    const SearchRules rules = SearchRules::FromSettings(gameinfo.m_NapoleonDeclare.SUIT());
    opening::Plan plan;
    plan.me = static_cast<int>(player.m_ePlayer);
    plan.myCards = cardset::Of(player.GetCardsInSelectNapoleonHand());
    plan.unseen = cardset::Of(NapoleonRule::GetCards()) & ~plan.myCards;
    plan.adjutantCard = gameinfo.m_nAdjutantCardID;
    plan.goal = gameinfo.m_NapoleonDeclare.NUMBER();
    plan.basicSeats = BasicSeats(gameinfo, plan.me);
    // An id that is not valid gives an empty mask, so cardset::Bit is asked only for a real card.
    const uint64_t keep = Trump::IsValidID(plan.adjutantCard) ? cardset::Bit(plan.adjutantCard) : 0;
    const std::vector<uint64_t> candidates =
        opening::DiscardCandidates(rules, plan.myCards, rules.restCardNum, keep, kPool);
    // No set to choose from or nothing to put down gives no discards; past this point plans is
    // never empty, which indexing with best relies on.
    if (candidates.empty() || rules.restCardNum <= 0) {
        return {};
    }
    // plans[i] belongs to candidates[i], so the index BestPlan returns also selects the set.
    std::vector<opening::Plan> plans(candidates.size(), plan);
    for (size_t i = 0; i < candidates.size(); ++i) {
        plans[i].discards = candidates[i];
    }
    SearchClock clock(m_Budget.timeCapSeconds);
    const size_t best = opening::BestPlan(rules, plans, DecisionSeed(player, gameinfo, 0xD15CA2D),
                                          m_Budget.openingDeals, kFinalists, clock, "捨て札");
    return cardset::List(candidates[best]);
}
