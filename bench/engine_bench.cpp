#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"

namespace {

// A widget-like component: no per-frame calls, one task waiting for seconds.
class Waiter : public platform::Component {};

platform::Task WaitForever(float seconds) {
    while (true) {
        co_await platform::WaitForSeconds{seconds};
    }
}

// 10 panels of 10 rows of 10 leaves: 1,110 nodes in all, a task on each of the 1,000 leaves.
void BuildScene(platform::Engine& engine, float seconds, float spread) {
    for (int p = 0; p < 10; ++p) {
        platform::Node& panel = engine.CreateNode("Panel" + std::to_string(p));
        for (int r = 0; r < 10; ++r) {
            platform::Node& row = panel.AddChild("Row" + std::to_string(r));
            for (int l = 0; l < 10; ++l) {
                platform::Node& leaf = row.AddChild("Leaf" + std::to_string(l));
                Waiter& w = leaf.AddComponent<Waiter>();
                w.StartTask(WaitForever(seconds + spread * static_cast<float>(l + 10 * r)));
            }
        }
    }
}

// One fixed-step frame of the scene: every task is looked at, none is due.
void BM_FrameWith1000WaitingTasks(benchmark::State& state) {
    platform::HeadlessDriver driver;
    BuildScene(driver.engine(), 1.0e6f, 0.0f);
    driver.StepFrames(2);
    for (auto _ : state) {
        driver.engine().RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWith1000WaitingTasks)->Unit(benchmark::kMicrosecond);

// One turbo frame: the idle check over the scene, the jump to the next deadline and the frame
// in which the due tasks take their step. Argument 0: all 1,000 tasks wait 1 s together (a
// jump of 59 frames, then 1,000 resumptions); 1: deadlines spread 1 ms apart (short jumps, one
// resumption each).
void BM_TurboJump(benchmark::State& state) {
    platform::HeadlessDriver driver;
    driver.SetTurbo(true);
    BuildScene(driver.engine(), 1.0f, state.range(0) == 0 ? 0.0f : 0.001f);
    driver.StepFrames(2);
    for (auto _ : state) {
        driver.engine().RunFrame();
    }
    state.counters["skipped_per_frame"] =
        benchmark::Counter(static_cast<double>(driver.engine().skippedFrames()) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TurboJump)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
