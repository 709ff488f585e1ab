// The search's raw speed: whole-match playouts by the rollout policy on the compact match state
// (the figure the search's strength is bought with). The argument is the set of seats the
// rollout plays by the basic card rules: none, or the four beside the Napoleon on seat 0, as
// at a table of basic computers.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "ai/OpeningSearch.h"
#include "ai/SearchRandom.h"
#include "ai/SearchState.h"
#include "rules/NapoleonRule.h"

namespace {

// Random deals at the first trick, the Napoleon on seat 0 with the Almighty as adjutant card.
std::vector<SearchState> FirstTricks(const SearchRules& rules, int count) {
    SearchRandom random(20261225);
    std::vector<SearchState> states;
    const uint64_t all = cardset::Of(NapoleonRule::GetCards());
    for (int k = 0; k < count; ++k) {
        // Seat 0's ten cards first, then the other hands around them.
        const opening::OpeningDeal first = opening::DealOpening(1, 0, all, 0, random);
        const opening::OpeningDeal deal = opening::DealOpening(
            0, first.hands[0], all & ~first.hands[0], rules.restCardNum, random);
        states.push_back(
            opening::FirstTrick(rules, deal.hands, 0, NapoleonRule::GetAlmighty(), 13));
    }
    return states;
}

void BM_WholeMatchPlayout(benchmark::State& state) {
    NapoleonRule::DefaultRule();
    const SearchRules rules = SearchRules::FromSettings(Trump::E_SUIT::SPADE);
    const std::vector<SearchState> starts = FirstTricks(rules, 256);
    SearchRandom random(1);
    size_t i = 0;
    int points = 0;
    for (auto _ : state) {
        SearchState s = starts[i++ % starts.size()];
        s.basicSeats = static_cast<uint8_t>(state.range(0));
        Playout(s, random);
        points += s.NapoleonPoints();
    }
    benchmark::DoNotOptimize(points);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_WholeMatchPlayout)->Arg(0)->Arg(0x1E)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
