// The cost of what the end of a match writes: the game-log record saved to the SQLite
// preferences file, in one transaction, the way the end phase does it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "save/SaveDataManager.h"
#include "save/SaveUtility.h"

namespace {

// Owns a fresh temporary folder for one benchmark run; the destructor deletes it with all its
// contents, so whatever has the database open must be let go first.
class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "napoleon-save-bench-XXXXXX").string();
        // mkdtemp overwrites the trailing X's in place, so it needs the string's own writable
        // buffer, and the pointer it returns points into that buffer.
        char* made = mkdtemp(pattern.data());
        m_Path = made != nullptr ? made : "";
    }
    ~BenchDir() {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// One finished match: the user was Napoleon, declared twice in Hearts and won.
void RecordMatch(SD_GameLog& log, int32_t points) {
    log.SetPLAY_COUNT(log.PLAY_COUNT() + 1);
    SD_GameLog::RoleRecord& role = log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON);
    role.SetBE_COUNT(role.BE_COUNT() + 1);
    role.SetWIN_COUNT(role.WIN_COUNT() + 1);
    role.SetTOTAL_POINT(role.TOTAL_POINT() + points);
    SD_GameLog::DeclareRecord& declare = log.GetDeclareRecord(Trump::E_SUIT::HEART);
    declare.SetDECLARE_COUNT(declare.DECLARE_COUNT() + 2);
    // The two bids counted above, of 13 and 14, so each match adds 27 here.
    declare.SetTOTAL_POINT(declare.TOTAL_POINT() + 13 + 14);
    log.SetDO_YOROMEKI_COUNT(log.DO_YOROMEKI_COUNT() + 1);
}

void BM_SaveGameLogAfterMatch(benchmark::State& state) {
    platform::Log::SetStderrEnabled(false);
    BenchDir dir;
    std::shared_ptr<platform::SqlitePreferencesStore> store =
        platform::SqlitePreferencesStore::Open(dir.Path() / "preferences.db");
    // Without a file behind the store the loop would time something other than SQLite writes, so
    // the run is reported as an error instead of a figure.
    if (!store->IsPersistent()) {
        state.SkipWithError("no preferences file");
        return;
    }
    // The store that was current is kept and put back at the end; the inner scope destroys the
    // driver while the benchmark's store is still the current one.
    auto previous = platform::Preferences::SetCurrent(store);
    {
        platform::HeadlessDriver driver;
        SD_GameLog& log = *SaveDataManager::instance()->GAME_LOG();
        int32_t points = 0;
        for (auto _ : state) {
            // The points run from 12 to 19 and start over: the first match scores 12, the eighth
            // 19, the ninth 12 again.
            RecordMatch(log, 12 + points++ % 8);
            log.Save(false);
        }
    }
    platform::Preferences::SetCurrent(previous);
    // Gives up this reference while stderr logging is still off and before dir's destructor
    // removes the folder.
    store.reset();
    platform::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_SaveGameLogAfterMatch)->Unit(benchmark::kMicrosecond);

// The same with the data made durable against power loss as well (what a flush costs).
void BM_SaveGameLogAndFlush(benchmark::State& state) {
    platform::Log::SetStderrEnabled(false);
    BenchDir dir;
    std::shared_ptr<platform::SqlitePreferencesStore> store =
        platform::SqlitePreferencesStore::Open(dir.Path() / "preferences.db");
    auto previous = platform::Preferences::SetCurrent(store);
    {
        platform::HeadlessDriver driver;
        SD_GameLog& log = *SaveDataManager::instance()->GAME_LOG();
        for (auto _ : state) {
            RecordMatch(log, 15);
            log.Save(false);
            // Timed together with the save above, so the flush alone costs roughly the difference
            // from BM_SaveGameLogAfterMatch.
            SaveUtility::Save();
        }
    }
    platform::Preferences::SetCurrent(previous);
    store.reset();
    platform::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_SaveGameLogAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
