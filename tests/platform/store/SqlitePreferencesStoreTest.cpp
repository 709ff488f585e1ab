/*
 * Checks how the SQLite preferences store keeps a player's data through reopening, damage, missing
 * write access and failed saves. The store answers reads from its values in memory and saves after
 * each write, or once at the end of a batch. A broken or foreign file is moved aside and replaced,
 * a file it may not write is loaded read-only, and an unusable place leaves a store in memory
 * alone. Most tests close the store by ending a block, then open the file again to see what really
 * reached the disk.
 */
#include "platform/store/SqlitePreferencesStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/StoreFaults.h"
#include "platform/store/StoreTestSupport.h"

namespace {

using platform::SqlitePreferencesStore;

// Reads the raw bytes so tests can compare files exactly. A missing file gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content and closes the file on return. It does not create folders, so the
// parent must exist.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SqliteStore : public ::testing::Test {
protected:
    TempDir m_Dir;
    // Built from m_Dir, which must therefore be declared first. The "sub" folder does not exist
    // yet: the store, or a test that writes the file itself, has to create it.
    std::filesystem::path m_File = m_Dir.Path() / "sub" / "preferences.db";
    platform::LogCapture m_Log;
};

TEST_F(SqliteStore, ValuesSurviveReopeningAndFolderIsCreated) {
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("SD_User::PLAY_COUNT", 3);
        store->SetFloat("volume", 0.75f);
        store->SetString("SD_User::PLAYER_NAME", "ナポ𠮷");
        store->SetInt("gone", 1);
        // Set and deleted within one session, the key must not come back from the file later.
        store->DeleteKey("gone");
    }
    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_EQ(store->GetInt("SD_User::PLAY_COUNT", 0), 3);
    EXPECT_EQ(store->GetFloat("volume", 0.0f), 0.75f);
    EXPECT_EQ(store->GetString("SD_User::PLAYER_NAME", ""), "ナポ𠮷");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->MovedAsidePath().has_value());
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SqliteStore, KeysAndValuesAreDataNeverSql) {
    const std::string hostile = "x'); DROP TABLE preferences; --\"; DELETE FROM preferences;";
    // The length is given because a plain literal would end at the zero byte and leave just "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        store->SetString(hostile, hostile);
        store->SetInt("plain", 1);
        store->SetString(withNul, withNul);
        // Pasted into the text of a DELETE statement, this key would match every row; as a bound
        // value it matches none, and "plain" survives.
        store->DeleteKey("' OR '1'='1");
    }
    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_EQ(store->GetString(hostile, ""), hostile);
    EXPECT_EQ(store->GetInt("plain", 0), 1);
    EXPECT_EQ(store->GetString(withNul, ""), withNul);
    // The stored key is "a", a zero byte and "b". Finding "a" here would mean that keys are cut at
    // the zero byte.
    EXPECT_FALSE(store->HasKey(std::string("a")));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SqliteStore, GarbageFileIsMovedAsideAndAFreshStoreWorks) {
    std::filesystem::create_directories(m_File.parent_path());
    const std::string garbage(4096, '\x5a');
    WriteFile(m_File, garbage);
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_TRUE(store->MovedAsidePath().has_value());
        // The unreadable file is kept byte for byte under its new name, so nothing the user had is
        // lost.
        EXPECT_EQ(ReadFile(*store->MovedAsidePath()), garbage);
        EXPECT_NE(store->MovedAsidePath()->filename().string().find("preferences.db.broken-"),
                  std::string::npos);
        EXPECT_TRUE(m_Log.ContainsError("moved aside"));
        EXPECT_FALSE(store->HasKey("anything"));
        store->SetInt("after", 9);
    }
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        EXPECT_EQ(store->GetInt("after", 0), 9);
        // The replacement is a normal database: it opens again without being moved.
        EXPECT_FALSE(store->MovedAsidePath().has_value());
    }
    // A second broken file in the same second keeps the first one's copy.
    WriteFile(m_File, "not a database either, but longer than a header would be......");
    auto store = SqlitePreferencesStore::Open(m_File);
    ASSERT_TRUE(store->MovedAsidePath().has_value());
    // Counts the files set aside, leaving out companion files that SQLite may have put beside
    // them, which carry the same name with a suffix.
    size_t broken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_File.parent_path())) {
        const std::string name = entry.path().filename().string();
        broken += name.find(".broken-") != std::string::npos && !name.ends_with("-wal") &&
                  !name.ends_with("-journal");
    }
    EXPECT_GE(broken, 2u);
    // The 9 stored earlier was in the file just overwritten, so the new store starts empty.
    EXPECT_EQ(store->GetInt("after", 0), 0);
}

TEST_F(SqliteStore, DamagedPagesFailTheCheckAndAreMovedAside) {
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        // One batch turns 2000 writes into a single save. Declared after the store, it is
        // destroyed first, while the store can still write.
        platform::PreferencesBatch batch(*store);
        for (int i = 0; i < 2000; ++i) {
            store->SetString("key" + std::to_string(i), std::string(40, 'v'));
        }
    }
    // Keep the header (so the file still looks like a database) and overwrite the pages.
    std::string bytes = ReadFile(m_File);
    // Makes sure the file reaches well past the first 4096 bytes, which the loop leaves alone.
    ASSERT_GT(bytes.size(), 8192u);
    // Starts at byte 4196 and changes every seventh byte, so the file still opens as a database
    // and only a look at its pages reveals the damage.
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7) {
        bytes[i] = static_cast<char>(i * 31);
    }
    WriteFile(m_File, bytes);

    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->MovedAsidePath().has_value());
    store->SetInt("fresh", 1);
    EXPECT_EQ(store->GetInt("fresh", 0), 1);
}

TEST_F(SqliteStore, ForeignDatabaseWithAnotherLayoutIsMovedAside) {
    // SQLite creates a missing file but not a missing folder.
    std::filesystem::create_directories(m_File.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_File.c_str(), &db), SQLITE_OK);
    // A sound database with the right table name but other columns, so neither the header nor a
    // page check can tell it apart; the layout has to be compared.
    sqlite3_exec(db, "CREATE TABLE preferences (a INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->MovedAsidePath().has_value());
    store->SetInt("k", 2);
    EXPECT_EQ(store->GetInt("k", 0), 2);
}

TEST_F(SqliteStore, UnusablePlaceFallsBackToMemory) {
    // A regular file where the folder should be: nothing can be created there.
    WriteFile(m_Dir.Path() / "blocker", "x");
    auto store = SqlitePreferencesStore::Open(m_Dir.Path() / "blocker" / "preferences.db");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(m_Log.ContainsError("kept in memory only"));
    store->SetInt("k", 4);
    EXPECT_EQ(store->GetInt("k", 0), 4);
    // Reads and writes work in memory, but Flush must not claim that anything was stored.
    EXPECT_FALSE(store->Flush());
    // The file in the way belongs to someone else and is neither moved nor changed.
    EXPECT_EQ(ReadFile(m_Dir.Path() / "blocker"), "x");
}

TEST_F(SqliteStore, OtherKindsOfRowsWrittenByOthersAreSkipped) {
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        store->SetInt("ok", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_File.c_str(), &db), SQLITE_OK);
    // Written straight through SQLite, since the store has no call that could produce such rows.
    // 4294967296 is 2 to the power of 32, one past what 32 bits can hold.
    sqlite3_exec(db,
                 "INSERT INTO preferences VALUES ('big', 4294967296), ('blob', x'00ff'), "
                 "('null', NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_EQ(store->GetInt("ok", 0), 1);
    // Cutting the number to 32 bits would give 0; getting the default of -1 shows that the row was
    // left out instead.
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_FALSE(store->HasKey("blob"));
    // Rows of an unknown kind do not make the file broken: the good ones are used and the file
    // stays in place.
    EXPECT_FALSE(store->MovedAsidePath().has_value());
}

// Counts lines, not occurrences: a line holding the text twice counts once.
size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.find(part) != std::string::npos;
    }));
}

// A store of a returning player: what the game keeps, and a key the session will delete.
void WriteReturningPlayer(const std::filesystem::path& file) {
    auto store = SqlitePreferencesStore::Open(file);
    // The batch ends before the store does, so the five keys below are saved together. The
    // read-only test relies on that number.
    platform::PreferencesBatch batch(*store);
    store->SetString("SD_User::UUID", "0f0e0d0c-0b0a-4908-8706-050403020100");
    store->SetInt("SD_GameLog::PLAY_COUNT", 32);
    store->SetString("SD_User::PLAYER_NAME", "ナポ");
    store->SetFloat("volume", 0.5f);
    store->SetInt("gone", 1);
}

// Checks the four keys that stay. The play count is a parameter because sessions change it, and
// "gone" is left out because one test deletes it.
void ExpectReturningPlayer(const SqlitePreferencesStore& store, int32_t playCount) {
    EXPECT_EQ(store.GetString("SD_User::UUID", ""), "0f0e0d0c-0b0a-4908-8706-050403020100");
    EXPECT_EQ(store.GetInt("SD_GameLog::PLAY_COUNT", 0), playCount);
    EXPECT_EQ(store.GetString("SD_User::PLAYER_NAME", ""), "ナポ");
    EXPECT_EQ(store.GetFloat("volume", 0.0f), 0.5f);
}

// A file the user may not write, alone or in a folder that is read-only as well (then SQLite
// cannot even create the log's index beside it): every key loads, the session goes on in
// memory with one error line, and once the file can be written the next save stores it all.
class ReadOnlyStore : public SqliteStore, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyStore, LoadsEveryKeyKeepsTheSessionAndStoresItOnceWritable) {
    const bool folderToo = GetParam();
    WriteReturningPlayer(m_File);
    // Taken before the protection starts, as the reference for showing that the read-only session
    // leaves the file untouched.
    const std::string bytes = ReadFile(m_File);
    std::vector<std::filesystem::path> paths{m_File};
    if (folderToo) {
        paths.push_back(m_File.parent_path());
    }
    WriteProtection protection(paths);
    // Where the protection has no effect, the saves below would succeed and the expectations would
    // be wrong, so the test is skipped.
    if (!protection.Works()) {
        GTEST_SKIP() << protection.Reason();
    }
    // Drops what was logged while preparing the file, so the counts below begin with this opening.
    m_Log.Clear();
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        EXPECT_EQ(store->mode(), SqlitePreferencesStore::Mode::ReadOnly);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_FALSE(store->MovedAsidePath().has_value());
        ExpectReturningPlayer(*store, 32);
        // The four lasting keys and "gone".
        EXPECT_EQ(store->Values().size(), 5u);
        ASSERT_EQ(m_Log.Errors().size(), 1u);
        EXPECT_NE(m_Log.Errors()[0].find(m_File.string() +
                                         " is read-only; this session's changes are not saved"),
                  std::string::npos)
            << m_Log.Errors()[0];

        // The session plays on: every save fails quietly and keeps its writes.
        store->SetInt("SD_GameLog::PLAY_COUNT", 33);
        store->DeleteKey("gone");
        store->BeginBatch();
        store->SetInt("SD_GameLog::BE_NAPOLEON::BE_COUNT", 1);
        store->SetInt("SD_GameLog::BE_NAPOLEON::WIN_COUNT", 1);
        // The batch reports the failed save, but its values stay readable and count as unsaved
        // changes.
        EXPECT_FALSE(store->EndBatch());
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->GetInt("SD_GameLog::PLAY_COUNT", 0), 33);
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_TRUE(store->HasUnsavedChanges());
        // Several saves have failed by now, and still only the line from opening is in the log.
        EXPECT_EQ(m_Log.Errors().size(), 1u);
        EXPECT_EQ(ReadFile(m_File), bytes);

        protection.Lift();
        // The batch sets a single key, but its save also carries what piled up before: the play
        // count of 33, the two role counts and the deletion of "gone". The reopened store below
        // checks them all.
        store->BeginBatch();
        store->SetInt("SD_GameLog::BE_NAPOLEON::TOTAL_POINT", 14);
        EXPECT_TRUE(store->EndBatch());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasUnsavedChanges());
        EXPECT_EQ(CountContaining(m_Log.Infos(), "the changes kept in memory are saved now"), 1u);
    }
    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_TRUE(store->IsPersistent());
    ExpectReturningPlayer(*store, 33);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("SD_GameLog::BE_NAPOLEON::BE_COUNT", 0), 1);
    EXPECT_EQ(store->GetInt("SD_GameLog::BE_NAPOLEON::WIN_COUNT", 0), 1);
    EXPECT_EQ(store->GetInt("SD_GameLog::BE_NAPOLEON::TOTAL_POINT", 0), 14);
    // The log spans both openings, so reopening the file added no error.
    EXPECT_EQ(m_Log.Errors().size(), 1u);
}

// Bool runs the test twice: false protects the file alone, true its folder as well.
INSTANTIATE_TEST_SUITE_P(FileOrFileAndFolder, ReadOnlyStore, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FileAndFolder" : "File"; });

TEST_F(SqliteStore, AStoreThatMayNotWriteYetLoadsReadOnlyAndAsksAgainAtEverySave) {
    WriteReturningPlayer(m_File);
    const std::string bytes = ReadFile(m_File);
    m_Log.Clear();
    int asked = 0;
    bool allowed = false;
    SqlitePreferencesStore::Options options;
    // Called by the store while it is open, so the captured variables must outlive it. The text
    // put into reason ends up in brackets in the error line.
    options.writePermit = [&](std::string& reason) {
        ++asked;
        reason = "the lock is somewhere else";
        return allowed;
    };
    {
        auto store = SqlitePreferencesStore::Open(m_File, options);
        EXPECT_EQ(store->mode(), SqlitePreferencesStore::Mode::ReadOnly);
        ExpectReturningPlayer(*store, 32);
        EXPECT_EQ(CountContaining(m_Log.Errors(),
                                  "is read-only; this session's changes are not "
                                  "saved (the lock is somewhere else)"),
                  1u);
        store->SetInt("SD_GameLog::PLAY_COUNT", 33);
        store->SetInt("SD_GameLog::PLAY_COUNT", 34);
        // Once at opening and once for each of the two writes, since a write outside a batch is a
        // save of its own.
        EXPECT_EQ(asked, 3);
        EXPECT_EQ(ReadFile(m_File), bytes);
        allowed = true;
        // The name is the same as before, yet the write still leads to a save, which asks again,
        // is allowed and takes the waiting play count of 34 along.
        store->SetString("SD_User::PLAYER_NAME", "ナポ");
        EXPECT_TRUE(store->IsPersistent());
    }
    auto store = SqlitePreferencesStore::Open(m_File);
    ExpectReturningPlayer(*store, 34);
    EXPECT_EQ(m_Log.Errors().size(), 1u);
}

// Autoplay takes the user's records and keeps its own statistics in memory.
TEST_F(SqliteStore, AReadOnlyOpeningNeverWritesAndIsNoError) {
    WriteReturningPlayer(m_File);
    const std::string bytes = ReadFile(m_File);
    m_Log.Clear();
    SqlitePreferencesStore::Options options;
    // Asked for by the caller, so unlike a file that turns out to be read-only it logs no error.
    options.readOnly = true;
    {
        auto store = SqlitePreferencesStore::Open(m_File, options);
        EXPECT_EQ(store->mode(), SqlitePreferencesStore::Mode::ReadOnly);
        ExpectReturningPlayer(*store, 32);
        store->SetInt("SD_GameLog::PLAY_COUNT", 1000);
        // Empties the values in memory only. The file is compared after the block, so a write made
        // while closing would be noticed too.
        store->DeleteAll();
        EXPECT_FALSE(store->Flush());
    }
    EXPECT_EQ(ReadFile(m_File), bytes);
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A full disk, through SQLite's own file layer: the failed save is rolled back on disk, kept
// in memory, told once, and stored by the next save that succeeds.
TEST_F(SqliteStore, AFailedSaveIsKeptToldOnceAndStoredByTheNextSave) {
    // Comes before the store is opened, because SQLite ties a connection to its file layer at
    // opening.
    ASSERT_TRUE(platform::StoreFaults::Install());
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("before", 1);

        platform::StoreFaults::FailWrites(1);
        store->BeginBatch();
        store->SetInt("role::BE_COUNT", 1);
        store->SetInt("role::WIN_COUNT", 1);
        store->DeleteKey("before");
        EXPECT_FALSE(store->EndBatch());
        // The prepared failure has been used up, so it was what made the batch fail, and later
        // writes go through again.
        EXPECT_EQ(platform::StoreFaults::PendingFailures(), 0);
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_EQ(store->GetInt("role::BE_COUNT", 0), 1);
        ASSERT_EQ(m_Log.Errors().size(), 1u);
        EXPECT_NE(m_Log.Errors()[0].find("saving failed (database or disk is full); the changes "
                                         "are kept and written again at the next save"),
                  std::string::npos)
            << m_Log.Errors()[0];
        {
            // What a crash now would leave: the file without the failed batch.
            auto other = SqlitePreferencesStore::Open(m_File);
            // The failed batch had deleted "before"; on disk the deletion is undone along with the
            // two new keys, so a batch is stored whole or not at all.
            EXPECT_EQ(other->GetInt("before", 0), 1);
            EXPECT_FALSE(other->HasKey("role::BE_COUNT"));
        }

        platform::StoreFaults::FailWrites(1);
        // Outside a batch this write saves at once and meets the prepared failure.
        store->SetInt("declare::COUNT", 2);  // a second failure in a row says nothing more
        EXPECT_EQ(m_Log.Errors().size(), 1u);

        store->BeginBatch();
        store->SetInt("counter", 3);
        // The first save to succeed writes the failed batch, the failed single write and "counter"
        // together, as the values read after reopening show.
        EXPECT_TRUE(store->EndBatch());
        EXPECT_FALSE(store->HasUnsavedChanges());
        EXPECT_EQ(CountContaining(m_Log.Infos(), "the changes kept in memory are saved now"), 1u);
    }
    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_FALSE(store->HasKey("before"));
    EXPECT_EQ(store->GetInt("role::BE_COUNT", 0), 1);
    EXPECT_EQ(store->GetInt("role::WIN_COUNT", 0), 1);
    EXPECT_EQ(store->GetInt("declare::COUNT", 0), 2);
    EXPECT_EQ(store->GetInt("counter", 0), 3);
    EXPECT_EQ(m_Log.Errors().size(), 1u);
}

}  // namespace
