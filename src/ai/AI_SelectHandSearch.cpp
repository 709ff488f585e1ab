#include "ai/AI_SelectHandSearch.h"

#include <algorithm>

#include "ai/OpeningSearch.h"
#include "ai/SearchClock.h"
#include "ai/SearchRandom.h"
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
    const int num = rules.restCardNum;
    std::vector<uint64_t> candidates;
    for (uint64_t discards : {opening::QuickDiscards(rules, plan.myCards, num),
                              opening::VoidingDiscards(rules, plan.myCards, num),
                              opening::LowestDiscards(rules, plan.myCards, num)}) {
        if (cardset::Count(discards) == num &&
            std::find(candidates.begin(), candidates.end(), discards) == candidates.end()) {
            candidates.push_back(discards);
        }
    }
    if (candidates.empty()) {
        return {};
    }
    uint64_t best = candidates.front();
    if (candidates.size() > 1) {
        const uint64_t seed = DecisionSeed(player, gameinfo, 0xD15CA2D);
        SearchClock clock(m_Budget.timeCapSeconds);
        double bestValue = -1.0;
        for (uint64_t discards : candidates) {
            plan.discards = discards;
            SearchRandom random(seed);
            double value = 0.0;
            for (int d = 0; d < m_Budget.openingDeals && !clock.Expired("捨て札"); ++d) {
                value += opening::PlayPlan(rules, plan, random).ValueFor(true);
            }
            if (value > bestValue) {
                best = discards;
                bestValue = value;
            }
        }
    }
    return cardset::List(best);
}
