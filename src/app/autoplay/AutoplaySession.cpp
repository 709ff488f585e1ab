#include "app/autoplay/AutoplaySession.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ai/SearchClock.h"
#include "app/autoplay/AutoplayRunner.h"
#include "app/autoplay/MatchRecord.h"
#include "app/autoplay/OnlinePilot.h"
#include "app/autoplay/OnlineTableWatch.h"
#include "app/autoplay/PhaseShots.h"
#include "match/GameInfo.h"
#include "match/VariableManager.h"
#include "online/NetworkManager.h"
#include "phases/GameInfoHolder.h"
#include "phases/PhaseBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "save/SD_GameLog.h"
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
            } else if (m_bAllLines) {
                std::fprintf(stderr, "[LOG] %.*s\n", size, line.data());
            }
        });
    }
    ~ErrorCounter() {
        platform::Log::RemoveSink(m_nSink);
        platform::Log::SetStderrEnabled(true);
    }
    int Count() const { return m_nErrors.load(); }

private:
    // NAPOLEON_AUTOPLAY_LOG=1 shows every line: what a device of an online room went through
    // is otherwise hard to tell from the outside.
    const bool m_bAllLines = std::getenv("NAPOLEON_AUTOPLAY_LOG") != nullptr;
    int m_nSink = -1;
    std::atomic<int> m_nErrors{0};
};

// The user's saved records when there are any, read once; the run then goes on in memory. The
// file is only read, so autoplay needs no single-instance lock and runs beside the game.
void LoadUserRecords() {
    const std::filesystem::path path = platform::SqlitePreferencesStore::DefaultPath();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        platform::SqlitePreferencesStore::Options options;
        options.readOnly = true;
        platform::Preferences::SetCurrent(platform::SqlitePreferencesStore::Open(path, options));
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

// How long the waiting room may take to hand over to the table once everybody is in.
constexpr std::chrono::seconds MATCH_START_TIME{60};
// The lobby and the waiting room answer at the network's pace: there the clock follows the
// wall clock at the window's frame rate, so the screens' own waits mean what they say.
constexpr double LOBBY_FRAME_STEP = 1.0 / 60.0;

// The lobby and the waiting room up to the start of the match; the exit code when the run ends
// there, none when the match has started.
std::optional<int> EnterOnlineMatch(platform::HeadlessDriver& driver,
                                    const OnlineAutoplayOptions& online) {
    driver.SetTurbo(false);
    driver.SetStep(LOBBY_FRAME_STEP);
    NetworkManager::OverrideServer(online.m_strHost, online.m_nPort);
    OnlinePilot pilot(driver, online);
    // The first visit starts at the menu; a later one comes from the last match's result screen.
    const std::string& scene = driver.engine().activeSceneName();
    if (scene != "Menu" && scene != "Result" && scene != "OnlineEnd") {
        driver.LoadScene("Menu");
    }
    const auto begin = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> full;
    int64_t frames = 0;
    while (pilot.State() != OnlinePilot::E_STATE::STARTED) {
        driver.StepFrames(1);
        ++frames;
        pilot.Step();
        if (const std::string progress = pilot.TakeProgress(); !progress.empty()) {
            std::fprintf(stdout, "%s\n", progress.c_str());
            std::fflush(stdout);
        }
        if (pilot.State() == OnlinePilot::E_STATE::FAILED) {
            std::fprintf(stderr, "napoleon: %s\n", pilot.Failure().c_str());
            return 1;
        }
        const auto now = std::chrono::steady_clock::now();
        if (pilot.State() == OnlinePilot::E_STATE::WAITING_ROOM && !full) {
            const NetworkManager* manager = NetworkManager::instance();
            const auto* room = manager != nullptr ? manager->Client().CurrentRoom() : nullptr;
            if (room != nullptr && static_cast<int>(room->m_Players.size()) >= online.m_nPlayers) {
                full = now;
            }
        }
        if (full && now - *full > MATCH_START_TIME) {
            std::fprintf(stderr, "napoleon: the match did not start in room \"%s\"\n",
                         online.m_strRoom.c_str());
            return 1;
        }
        // Never ahead of the wall clock.
        const auto due = begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(frames * LOBBY_FRAME_STEP));
        if (due > now) {
            std::this_thread::sleep_until(due);
        }
    }
    driver.SetStep(AutoplaySession::FRAME_STEP);
    driver.SetTurbo(true);
    return std::nullopt;
}

// The longest an online table may take on the wall clock (the other devices decide too).
constexpr std::chrono::minutes TABLE_WALL_TIME{5};
// The online table's frames per wall-clock second, each of FRAME_STEP.
constexpr double TABLE_FRAMES_PER_SECOND = 1000.0;

// Online the table leaves by the end of the connection, which asks for the next scene from
// inside the frame; late in that frame the table is still there, so that is where it is
// recorded.
class TableEndWatch : public platform::Component {
public:
    std::function<void()> m_OnLateUpdate;

protected:
    void LateUpdate() override {
        if (m_OnLateUpdate) {
            m_OnLateUpdate();
        }
    }
    bool IdleThisFrame() const override { return true; }
};

GameInfo* TableInfo(platform::Engine& engine) {
    for (GameInfoHolder* holder : engine.FindComponents<GameInfoHolder>(true)) {
        if (!holder->node().IsDestroyed()) {
            return &holder->Get();
        }
    }
    return nullptr;
}

// Plays this device's seat of the online table that has just started, until the match has
// ended here and the device has left the table; false (with the cause on stderr) when the
// table ended otherwise. Each table (re-deals included) is one record line.
bool PlayOnlineTable(platform::HeadlessDriver& driver, OnlineTableWatch& tableWatch,
                     PhaseShots* shots, MatchRecordWriter& writer, uint64_t seed, int& nTables,
                     AutoplaySummary& summary) {
    AutoplayPilot pilot(driver);
    auto record = [&](const GameInfo& gameInfo, bool bRedeal) {
        ++nTables;
        if (writer.IsOpen()) {
            writer.Append(MatchRecord::ToJson(gameInfo, seed, nTables, bRedeal));
        }
    };
    pilot.m_OnRedeal = [&](const GameInfo& gameInfo) {
        ++summary.m_nRedeals;
        record(gameInfo, true);
    };
    platform::Engine& engine = driver.engine();
    bool bEnded = false;
    platform::Node& watchNode = engine.CreateNode("AutoplayTableEndWatch");
    watchNode.DontDestroyOnLoad();
    auto& watch = watchNode.AddComponent<TableEndWatch>();
    watch.m_OnLateUpdate = [&] {
        if (bEnded || engine.activeSceneName() != "Main" || !engine.IsSceneChangePending()) {
            return;
        }
        const GameInfo* gameInfo = TableInfo(engine);
        if (gameInfo == nullptr || gameInfo->GetOldTrickInfos().size() != 10) {
            return;
        }
        bEnded = true;
        ++summary.m_nMatches;
        if (gameInfo->IsNapoleonForceWin()) {
            ++summary.m_nNapoleonForceWins;
        }
        record(*gameInfo, false);
    };
    const auto deadline = std::chrono::steady_clock::now() + TABLE_WALL_TIME;
    uint64_t loads = 0;
    const std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::weak_ptr<bool> token = alive;
    engine.sceneLoaded().AddListener([&loads, token](const std::string&) {
        if (!token.expired()) {
            ++loads;
        }
    });
    uint64_t seenLoads = 0;
    bool bResult = false;
    auto paced = std::chrono::steady_clock::now();
    for (;;) {
        if (loads != seenLoads) {
            // A new deal is a new table scene: nothing of the last one may be looked at.
            seenLoads = loads;
            pilot.Reset();
        }
        const std::string scene = engine.activeSceneName();
        if (scene != "Main") {
            bResult = bEnded;
            if (!bEnded) {
                std::fprintf(stderr,
                             "napoleon: the online table was left for \"%s\" before its end\n",
                             scene.c_str());
            }
            break;
        }
        if (shots != nullptr && !shots->Complete()) {
            shots->Observe(driver);
            if (shots->Pending()) {
                // Drawn before any tap, so that the picture shows the table as it stands.
                driver.StepFrames(1);
                ++summary.m_nFrames;
            }
        }
        const bool bTapped = tableWatch.Step();
        if (const std::string progress = tableWatch.TakeProgress(); !progress.empty()) {
            std::fprintf(stdout, "%s\n", progress.c_str());
            std::fflush(stdout);
        }
        if (!bTapped && !pilot.Step()) {
            driver.StepFrames(1);
            ++summary.m_nFrames;
        }
        // Every frame may send: unpaced, a turbo table would run into the server's limit
        // of messages per second.
        paced += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / TABLE_FRAMES_PER_SECOND));
        const auto now = std::chrono::steady_clock::now();
        if (paced > now) {
            std::this_thread::sleep_until(paced);
        } else if (now - paced > std::chrono::milliseconds(100)) {
            paced = now;  // a slow frame is not made up for by a burst
        }
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "napoleon: the online table did not end in %d minutes\n",
                         static_cast<int>(TABLE_WALL_TIME.count()));
            break;
        }
    }
    watch.m_OnLateUpdate = nullptr;
    watchNode.Destroy();
    return bResult;
}

// The frames the routing scene may take to pass the user on.
constexpr int ROUTING_FRAMES = 600;

// Where the table led the user: the routing scene after the end of the connection passes the
// user on at once.
void PrintWhereTheTableLed(platform::HeadlessDriver& driver) {
    platform::Engine& engine = driver.engine();
    std::string route = engine.activeSceneName();
    if (route == "OnlineEnd") {
        for (int i = 0; i < ROUTING_FRAMES && engine.activeSceneName() == "OnlineEnd"; ++i) {
            driver.StepFrames(1);
        }
        route += " then " + engine.activeSceneName();
    }
    std::fprintf(stdout, "online: the table led to %s, disconnect status %s\n", route.c_str(),
                 NameOf(VariableManager::instance().m_eDisconnectStatus).c_str());
    std::fflush(stdout);
}

void PrintSummary(const AutoplaySummary& summary, uint64_t seed, int errors) {
    const double rate =
        summary.m_dWallSeconds > 0.0 ? summary.m_nMatches / summary.m_dWallSeconds : 0.0;
    std::fprintf(stdout,
                 "matches played: %d\nre-deals: %d\nNapoleon-force wins: %d\n"
                 "matches per second: %.1f\nseed: %llu\nerror lines: %d\nframes: %lld\n",
                 summary.m_nMatches, summary.m_nRedeals, summary.m_nNapoleonForceWins, rate,
                 static_cast<unsigned long long>(seed), errors,
                 static_cast<long long>(summary.m_nFrames));
}

// One visit to a room per match: the lobby, the waiting room, the table, and back through the
// result screen and the menu for the next one.
int RunOnline(platform::HeadlessDriver& driver, const AutoplayOptions& options, PhaseShots* shots,
              MatchRecordWriter& writer, const ErrorCounter& errors) {
    const OnlineAutoplayOptions& online = *options.m_Online;
    // Only the master client's generator deals; the record names the seed this device was
    // given, so that devices given the same one write the same lines.
    const uint64_t seed = options.m_nSeed.value_or(0);
    AutoplaySummary summary;
    const auto wallStart = std::chrono::steady_clock::now();
    int nTables = 0;
    OnlineTableWatch tableWatch(driver, online.m_nNetworkOffAfterTricks);
    for (int match = 0; match < options.m_nMatches; ++match) {
        if (const std::optional<int> code = EnterOnlineMatch(driver, online)) {
            writer.Close();
            return *code;
        }
        if (!PlayOnlineTable(driver, tableWatch, shots, writer, seed, nTables, summary)) {
            writer.Close();
            return 1;
        }
        PrintWhereTheTableLed(driver);
        std::fprintf(stdout, "autoplay: %d/%d matches\n", summary.m_nMatches, options.m_nMatches);
        std::fflush(stdout);
    }
    writer.Close();
    summary.m_dWallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (shots != nullptr) {
        std::fprintf(stdout, "screenshots: %d of %d in %s\n", shots->Saved(),
                     static_cast<int>(PhaseShots::E_SHOT::NUM), options.m_strScreenshotDir.c_str());
    }
    PrintSummary(summary, seed, errors.Count());
    // What the device's own statistics made of the run (each finished match once).
    const SaveDataManager* records = SaveDataManager::instance();
    const SD_GameLog* gameLog = records != nullptr ? records->GAME_LOG() : nullptr;
    std::fprintf(stdout, "statistics: %d matches\n",
                 gameLog != nullptr ? gameLog->PLAY_COUNT() : -1);
    return errors.Count() == 0 ? 0 : 1;
}

}  // namespace

void AutoplaySession::PrepareEngine(platform::HeadlessDriver& driver) {
    driver.SetTurbo(true);
    driver.SetStep(FRAME_STEP);
    platform::Engine& engine = driver.engine();
    Screens::RegisterAll(engine);
    Screens::RegisterOnline(engine);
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
    const SearchCapOff searchToBudget;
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
    if (options.m_Online) {
        return RunOnline(driver, options, shots.get(), writer, errors);
    }
    AutoplayRunner runner(driver);
    runner.SetRecord(writer.IsOpen() ? &writer : nullptr, seed);
    runner.m_SeatLevels = options.m_SeatLevels;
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
