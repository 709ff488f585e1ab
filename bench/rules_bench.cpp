// Per-call cost of the two rule queries that the computer players call most: trick judgement
// and the legal plays of a hand. Inputs are drawn from shuffled decks and cycled, so the
// branches do not settle on one trick.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Random.h"
#include "rules/NapoleonRule.h"
#include "rules/Trump.h"

namespace {

// Small enough that the inputs stay in the first-level cache, as a hand being thought about does.
constexpr std::size_t kSamples = 256;

std::vector<std::vector<int32_t>> MakeTricks(int size) {
    std::vector<std::vector<int32_t>> tricks;
    tricks.reserve(kSamples);
    for (std::size_t i = 0; i < kSamples; ++i) {
        auto deck = Trump::GetShuffledCards(true);
        deck.resize(static_cast<std::size_t>(size));
        tricks.push_back(deck);
    }
    return tricks;
}

void SetUpRules() {
    platform::Random::Seed(20240601);
    NapoleonRule::DefaultRule();
    NapoleonRule::SetYOROMEKI(true);
    NapoleonRule::SetTRUMP_SUIT(Trump::E_SUIT::HEART);
}

void BM_JudgeTrickWinner(benchmark::State& state) {
    SetUpRules();
    const auto tricks = MakeTricks(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        NapoleonRule::E_HOW_TO_WIN way = NapoleonRule::E_HOW_TO_WIN::NUM;
        const int trick = static_cast<int>(i % 10) + 1;
        int winner = NapoleonRule::JudgeTrickWinner(trick, tricks[i % kSamples], way);
        benchmark::DoNotOptimize(winner);
        benchmark::DoNotOptimize(way);
        ++i;
    }
}
BENCHMARK(BM_JudgeTrickWinner)->DenseRange(1, 5);

void BM_GetEnableUseList(benchmark::State& state) {
    SetUpRules();
    const auto hands = MakeTricks(static_cast<int>(state.range(0)));
    std::vector<Trump::E_SUIT> leads;
    for (std::size_t i = 0; i < kSamples; ++i) {
        leads.push_back(static_cast<Trump::E_SUIT>(platform::Random::Range(0, 4)));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto legal = NapoleonRule::GetEnableUseList(leads[i % kSamples], hands[i % kSamples]);
        benchmark::DoNotOptimize(legal.data());
        ++i;
    }
}
BENCHMARK(BM_GetEnableUseList)->Arg(1)->Arg(3)->Arg(5)->Arg(8)->Arg(10)->Arg(13);

}  // namespace

BENCHMARK_MAIN();
