// The CPU a window costs while nothing on it moves but the title's pulsing "tap" label: the
// real program's window (SDL's "offscreen" video driver and software renderer unless the
// environment picks others), 10 s on the title screen and 10 s on the table waiting for the
// user's bid, each printed as the share of one core (user + system time of the whole process
// over wall time). `--redraw-all` draws every frame as the window did before, for comparison;
// `--seconds N` changes the measured time. Audio is off (no device is there to pace it), and
// the saved data lives in a temporary folder.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/DesktopApp.h"
#include "match/GameInfo.h"
#include "phases/GC_Declaration.h"
#include "phases/GameInfoHolder.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Frames until the condition holds; false when it did not within the time.
bool RunUntil(platform::Engine& engine, const std::function<bool()>& done, double seconds) {
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    while (!done()) {
        if (Clock::now() > end || engine.quitRequested()) {
            return false;
        }
        engine.RunFrame();
    }
    return true;
}

void RunFor(platform::Engine& engine, double seconds) {
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    RunUntil(
        engine, [&] { return Clock::now() >= end; }, seconds + 1.0);
}

void Measure(const char* what, DesktopApp& app, double seconds) {
    const auto& drawer = app.sdl().renderer();
    const uint64_t whole = drawer.WholeFrames();
    const uint64_t partial = drawer.PartialFrames();
    const uint64_t skipped = drawer.SkippedFrames();
    const double cpu = CpuSeconds();
    const Clock::time_point start = Clock::now();
    RunFor(app.engine(), seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-36s %5.1f%% of one core  (frames drawn whole %llu, partly %llu, not %llu)\n",
                what, 100.0 * (CpuSeconds() - cpu) / wall,
                static_cast<unsigned long long>(drawer.WholeFrames() - whole),
                static_cast<unsigned long long>(drawer.PartialFrames() - partial),
                static_cast<unsigned long long>(drawer.SkippedFrames() - skipped));
}

bool UserBids(platform::Engine& engine) {
    const auto holders = engine.FindComponents<GameInfoHolder>();
    for (const GC_Declaration* phase : engine.FindComponents<GC_Declaration>()) {
        if (!holders.empty() && phase->PHASE() == GC_Declaration::E_PHASE::eWaiting &&
            !phase->m_bMyPlayerWaitEnd && holders.front()->Get().IsMyPlayer(phase->m_eOperator)) {
            return true;
        }
    }
    return false;
}

// Saved data, logs and caches of the run go to a fresh folder, removed at the end.
std::filesystem::path UseTemporaryHome() {
    char pattern[] = "/tmp/napoleon-idle-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        return {};
    }
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        setenv(name, made, 1);
    }
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    DesktopAppOptions options;
    options.audio = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--redraw-all") == 0) {
            options.redrawOnlyChanges = false;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::clamp(std::atof(argv[++i]), 1.0, 600.0);
        } else {
            std::fprintf(stderr, "usage: bench_window_idle_bench [--redraw-all] [--seconds N]\n");
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    const std::filesystem::path home = UseTemporaryHome();
    int status = 0;
    {
        std::unique_ptr<DesktopApp> app = DesktopApp::Open(options);
        platform::Engine* engine = app ? &app->engine() : nullptr;
        if (engine == nullptr ||
            !RunUntil(
                *engine, [&] { return engine->activeSceneName() == "Title"; }, 60)) {
            std::fprintf(stderr, "the window or the title did not come up\n");
            status = 1;
        } else {
            std::printf("video driver %s, %s\n", std::getenv("SDL_VIDEODRIVER"),
                        options.redrawOnlyChanges ? "drawing changes only" : "drawing every frame");
            RunFor(*engine, 3.0);  // the title's fade-in
            Measure("title screen", *app, seconds);
            engine->LoadScene("Main");
            if (!RunUntil(
                    *engine, [&] { return UserBids(*engine); }, 120)) {
                std::fprintf(stderr, "the table never waited for the user's bid\n");
                status = 1;
            } else {
                RunFor(*engine, 1.0);
                Measure("table, waiting for the user's bid", *app, seconds);
            }
        }
    }
    std::error_code ec;
    if (!home.empty()) {
        std::filesystem::remove_all(home, ec);
    }
    return status;
}
