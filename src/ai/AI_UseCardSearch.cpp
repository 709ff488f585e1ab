/*
 * Picks a card by sampling: the unseen cards are dealt many times, each legal card is played out
 * on every deal, and the highest total for the seat's side wins. LegalCards supplies the
 * candidates and the fallback when no view can be read.
 */
#include "ai/AI_UseCardSearch.h"

#include <algorithm>

#include "ai/SearchClock.h"
#include "ai/SearchRandom.h"
#include "ai/SeatView.h"
#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"

std::vector<int32_t> AI_UseCardSearch::LegalCards(const Player& player, const GameInfo& gameinfo) {
    std::vector<int32_t> hand = player.GetCurrentHand();
    // A required joker overrides following suit and becomes the only choice.
    if (gameinfo.IsRequireJoker() && Trump::HasCard(Trump::GetJokerID(), hand)) {
        return {Trump::GetJokerID()};
    }
    const S_TrickInfo& trick = gameinfo.m_sCurrentTrickInfo;
    std::vector<int32_t> legal =
        trick.IsNoCards() ? hand : NapoleonRule::GetEnableUseList(trick.GetLeadSuit(), hand);
    // The fixed order makes the fallback and any tie go to the lowest card id.
    std::sort(legal.begin(), legal.end());
    return legal;
}

int32_t AI_UseCardSearch::ThinkUseCard(const Player& player, const GameInfo& gameinfo) {
    const std::vector<int32_t> legal = LegalCards(player, gameinfo);
    if (legal.empty()) {
        return Trump::INVALID_ID;
    }
    if (legal.size() == 1) {
        return legal.front();
    }
    const SearchRules rules = SearchRules::FromSettings(NapoleonRule::TRUMP_SUIT());
    const std::optional<SeatView> view = SeatView::Read(player, gameinfo, rules);
    if (!view) {
        return legal.front();
    }
    SearchRandom random(view->Seed());
    const int n = static_cast<int>(legal.size());
    const int deals = std::clamp(m_Budget.playouts / n, m_Budget.minDeals, m_Budget.maxDeals);
    std::vector<double> total(legal.size(), 0.0);
    SearchClock clock(m_Budget.timeCapSeconds);
    // Time is checked only between deals, so every card has equally many results and totals
    // compare without averaging.
    for (int d = 0; d < deals && !clock.Expired("カード"); ++d) {
        const SearchState world = view->Sample(random);
        for (size_t i = 0; i < legal.size(); ++i) {
            // Each card starts from its own copy, so all are judged on the same deal.
            SearchState state = world;
            state.Play(legal[i]);
            Playout(state, random);
            total[i] += state.ValueFor(view->MeInNapoleonSide());
        }
    }
    const auto best = std::max_element(total.begin(), total.end());
    return legal[static_cast<size_t>(best - total.begin())];
}
