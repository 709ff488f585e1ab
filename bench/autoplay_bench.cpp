#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/autoplay/AutoplayRunner.h"
#include "app/autoplay/AutoplaySession.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"

namespace {

// The process's peak resident memory in MB (VmHWM), 0 where /proc is not there.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

// Whole headless matches through the table scene, the user's seat tapped by the pilot, as
// `napoleon --headless --autoplay` plays them (re-deals included, statistics into memory), in
// batches of ten: range(0) = 1 goes from each result through the result screen and the menu to
// the next table, as the command line does; 0 loads the next table at once.
void BM_AutoplayMatch(benchmark::State& state) {
    constexpr int kBatch = 10;
    platform::Log::SetStderrEnabled(false);
    auto previous =
        platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferencesStore>());
    platform::Random::Seed(20261222);
    {
        platform::HeadlessDriver driver;
        AutoplaySession::PrepareEngine(driver);
        AutoplayRunner runner(driver);
        runner.m_bThroughScreens = state.range(0) != 0;
        runner.PlayMatches(1);  // warm up: managers, first-run saves
        int64_t matches = 0;
        for (auto _ : state) {
            if (!runner.PlayMatches(kBatch)) {
                state.SkipWithError("a match did not finish");
                break;
            }
            matches += kBatch;
        }
        state.SetItemsProcessed(matches);
        state.counters["matches_per_s"] =
            benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
        state.counters["redeals_per_match"] = static_cast<double>(runner.Summary().m_nRedeals) /
                                              static_cast<double>(runner.Summary().m_nMatches);
        state.counters["frames_per_match"] = static_cast<double>(runner.Summary().m_nFrames) /
                                             static_cast<double>(runner.Summary().m_nMatches);
    }
    state.counters["peak_MB"] = PeakMegabytes();
    platform::Preferences::SetCurrent(std::move(previous));
    platform::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_AutoplayMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
