#include "app/autoplay/AutoplaySession.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay/AutoplayRunner.h"
#include "app/autoplay/MatchRecord.h"
#include "app/autoplay/PhaseShots.h"
#include "match/VariableManager.h"
#include "phases/PhaseBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "save/SaveDataManager.h"
#include "screens/Screens.h"
#include "tutorial/TutorialScenes.h"

namespace {

// Error lines are shown and counted; warning lines (a sound missing, played as silence) are
// shown and do not fail the run; the trace lines of thousands of matches are not shown.
class ErrorCounter {
public:
    ErrorCounter() {
        platform::Log::SetStderrEnabled(false);
        m_nSink = platform::Log::AddSink([this](platform::Log::Level level, std::string_view line) {
            const int size = static_cast<int>(line.size());
            if (level == platform::Log::Level::Error) {
                ++m_nErrors;
                std::fprintf(stderr, "[ERROR] %.*s\n", size, line.data());
            } else if (level == platform::Log::Level::Warning) {
                std::fprintf(stderr, "[WARN] %.*s\n", size, line.data());
            }
        });
    }
    ~ErrorCounter() {
        platform::Log::RemoveSink(m_nSink);
        platform::Log::SetStderrEnabled(true);
    }
    int Count() const { return m_nErrors.load(); }

private:
    int m_nSink = -1;
    std::atomic<int> m_nErrors{0};
};

// The user's saved records when there are any, read once; the run then goes on in memory.
void LoadUserRecords() {
    const std::filesystem::path path = platform::SqlitePreferencesStore::DefaultPath();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (auto store = platform::SqlitePreferencesStore::Open(path)) {
            platform::Preferences::SetCurrent(std::move(store));
        }
    }
    SaveDataManager::instance();
    platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferencesStore>());
}

void PrintProgress(const AutoplaySummary& summary, int total) {
    const int step = total >= 20 ? total / 20 : 1;
    if (summary.m_nMatches % step == 0 || summary.m_nMatches == total) {
        std::fprintf(stdout, "autoplay: %d/%d matches\n", summary.m_nMatches, total);
        std::fflush(stdout);
    }
}

}  // namespace

void AutoplaySession::PrepareEngine(platform::HeadlessDriver& driver) {
    driver.SetTurbo(true);
    driver.SetStep(FRAME_STEP);
    platform::Engine& engine = driver.engine();
    Screens::RegisterAll(engine);
    PhaseBuilder::RegisterMainScene(engine);
    TutorialScenes::Register(engine);
    VariableManager& vm = VariableManager::instance();
    vm.ClearTutorialMode();
    vm.m_nCountPerGame = 0;
    vm.gameSpeed = VariableManager::E_GAME_SPEED::NUM;
    vm.bOnlineResult = false;
}

int AutoplaySession::Run(const AutoplayOptions& options, const DrawingInstaller& installDrawing) {
    ErrorCounter errors;
    if (options.m_nSeed) {
        platform::Random::Seed(*options.m_nSeed);
    }
    const uint64_t seed = platform::Random::CurrentSeed();

    platform::HeadlessDriver driver;
    std::shared_ptr<void> drawing;
    std::unique_ptr<PhaseShots> shots;
    if (!options.m_strScreenshotDir.empty()) {
        drawing = installDrawing ? installDrawing(driver.engine()) : nullptr;
        if (!drawing) {
            std::fprintf(stderr, "napoleon: no off-screen drawing for screenshots\n");
            return 1;
        }
        shots = std::make_unique<PhaseShots>(options.m_strScreenshotDir);
    }
    PrepareEngine(driver);
    LoadUserRecords();
    SaveDataManager* records = SaveDataManager::instance();
    SD_User* user = records != nullptr ? records->USER() : nullptr;
    std::string error;
    if (user == nullptr || !RuleOverrides::Apply(options.m_Rules, *user, error)) {
        std::fprintf(stderr, "napoleon: %s\n", user == nullptr ? "no user record" : error.c_str());
        return 2;
    }

    MatchRecordWriter writer;
    if (!options.m_strRecordPath.empty() && !writer.Open(options.m_strRecordPath)) {
        return 1;
    }
    AutoplayRunner runner(driver);
    runner.SetRecord(writer.IsOpen() ? &writer : nullptr, seed);
    runner.m_OnMatchEnd = [&options](const AutoplaySummary& summary) {
        PrintProgress(summary, options.m_nMatches);
    };
    if (shots) {
        runner.m_OnFrame = [&shots, &driver] {
            shots->Observe(driver);
            if (shots->Pending()) {
                driver.StepFrames(1);
            }
            return shots->Complete();
        };
    }
    const bool finished = runner.PlayMatches(options.m_nMatches);
    if (shots) {
        std::fprintf(stdout, "screenshots: %d of %d in %s\n", shots->Saved(),
                     static_cast<int>(PhaseShots::E_SHOT::NUM), options.m_strScreenshotDir.c_str());
    }
    writer.Close();

    const AutoplaySummary& summary = runner.Summary();
    const double rate =
        summary.m_dWallSeconds > 0.0 ? summary.m_nMatches / summary.m_dWallSeconds : 0.0;
    std::fprintf(stdout,
                 "matches played: %d\nre-deals: %d\nNapoleon-force wins: %d\n"
                 "matches per second: %.1f\nseed: %llu\nerror lines: %d\nframes: %lld\n",
                 summary.m_nMatches, summary.m_nRedeals, summary.m_nNapoleonForceWins, rate,
                 static_cast<unsigned long long>(seed), errors.Count(),
                 static_cast<long long>(summary.m_nFrames));
    return finished && errors.Count() == 0 ? 0 : 1;
}
