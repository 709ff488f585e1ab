#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/store/StoreTestSupport.h"
#include "save/SaveDataManager.h"

namespace {

using platform::SqlitePreferencesStore;

// Gives every field of the game log and the user's count and name the generation number v, and
// saves the two records the way the game does.
void WriteGeneration(SaveDataManager& manager, int32_t v) {
    SD_GameLog& log = *manager.GAME_LOG();
    log.SetPLAY_COUNT(v);
    log.SetDO_YOROMEKI_COUNT(v);
    log.SetBE_DONE_YOROMEKI_COUNT(v);
    log.SetDO_REQUIRE_JOKER_COUNT(v);
    log.SetBE_DONE_REQUIRE_JOKER_COUNT(v);
    for (SD_GameLog::RoleRecord& role : log.m_RoleRecords) {
        role.SetBE_COUNT(v);
        role.SetWIN_COUNT(v);
        role.SetPERFECT_WIN_COUNT(v);
        role.SetTOTAL_POINT(v);
    }
    for (SD_GameLog::DeclareRecord& declare : log.m_DeclareRecords) {
        declare.SetDECLARE_COUNT(v);
        declare.SetTOTAL_POINT(v);
    }
    log.Save(false);
    SD_User& user = *manager.USER();
    user.m_nPlayCount = v;
    user.SetPLAYER_NAME(std::to_string(v % 1000000));
    user.Save(false);
}

// The child: opens the store, then saves generation after generation, reporting each one that
// Save has returned from, until it is killed.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
    platform::Log::SetStderrEnabled(false);
    std::shared_ptr<SqlitePreferencesStore> store = SqlitePreferencesStore::Open(file);
    platform::Preferences::SetCurrent(store);
    platform::HeadlessDriver driver;
    SaveDataManager* found = SaveDataManager::instance();
    if (found == nullptr) {
        _exit(3);
    }
    SaveDataManager& manager = *found;
    for (int32_t v = manager.GAME_LOG()->PLAY_COUNT() + 1;; ++v) {
        WriteGeneration(manager, v);
        if (write(reportFd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) {
            _exit(2);
        }
    }
}

// Every game-log value equal, and the user's count and name of that generation too.
::testing::AssertionResult RecordsAreWhole(const SqlitePreferencesStore& store, int32_t& v) {
    v = store.GetInt("SD_GameLog::PLAY_COUNT", -1);
    for (const auto& [key, value] : store.Values()) {
        if (key.rfind("SD_GameLog::", 0) == 0 && store.GetInt(key, -1) != v) {
            return ::testing::AssertionFailure()
                   << key << " = " << store.GetInt(key, -1) << " but PLAY_COUNT = " << v;
        }
    }
    int32_t userCount = store.GetInt("SD_User::PLAY_COUNT", -1);
    std::string userName = store.GetString("SD_User::PLAYER_NAME", "");
    bool userWhole = userName == std::to_string(userCount % 1000000) ||
                     (userCount == 0 && userName == "ユーザー");
    if (!userWhole) {
        return ::testing::AssertionFailure()
               << "user count " << userCount << " with name " << userName;
    }
    if (userCount != v && userCount != v - 1) {
        return ::testing::AssertionFailure() << "user " << userCount << " log " << v;
    }
    return ::testing::AssertionSuccess();
}

TEST(SaveCrashTest, KilledWriterLeavesEveryRecordWhollyOldOrWhollyNew) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "preferences.db";
    platform::LogCapture capture;
    int32_t previous = 0;
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        close(fds[1]);
        // Let the writer get into its stream, then kill it at a moment that varies per round.
        int32_t first = 0;
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        std::this_thread::sleep_for(std::chrono::microseconds(200 + (round * 397) % 3000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        int32_t lastReported = first;
        int32_t v = 0;
        while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) {
            lastReported = v;
        }
        close(fds[0]);

        auto store = SqlitePreferencesStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_FALSE(store->MovedAsidePath().has_value()) << "round " << round;
        int32_t stored = 0;
        ASSERT_TRUE(RecordsAreWhole(*store, stored)) << "round " << round;
        // Nothing that Save returned from is lost; at most the one in flight is added.
        EXPECT_GE(stored, lastReported) << "round " << round;
        EXPECT_LE(stored, lastReported + 1) << "round " << round;
        EXPECT_GT(stored, previous) << "round " << round;
        previous = stored;
    }
    EXPECT_TRUE(capture.Errors().empty());
}

}  // namespace
