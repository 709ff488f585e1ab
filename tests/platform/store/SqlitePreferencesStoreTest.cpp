#include "platform/store/SqlitePreferencesStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/StoreTestSupport.h"

namespace {

using platform::SqlitePreferencesStore;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SqliteStore : public ::testing::Test {
protected:
    TempDir m_Dir;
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
    const std::string withNul("a\0b", 3);
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        store->SetString(hostile, hostile);
        store->SetInt("plain", 1);
        store->SetString(withNul, withNul);
        store->DeleteKey("' OR '1'='1");
    }
    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_EQ(store->GetString(hostile, ""), hostile);
    EXPECT_EQ(store->GetInt("plain", 0), 1);
    EXPECT_EQ(store->GetString(withNul, ""), withNul);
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
        EXPECT_FALSE(store->MovedAsidePath().has_value());
    }
    // A second broken file in the same second keeps the first one's copy.
    WriteFile(m_File, "not a database either, but longer than a header would be......");
    auto store = SqlitePreferencesStore::Open(m_File);
    ASSERT_TRUE(store->MovedAsidePath().has_value());
    size_t broken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_File.parent_path())) {
        const std::string name = entry.path().filename().string();
        broken += name.find(".broken-") != std::string::npos && !name.ends_with("-wal") &&
                  !name.ends_with("-journal");
    }
    EXPECT_GE(broken, 2u);
    EXPECT_EQ(store->GetInt("after", 0), 0);
}

TEST_F(SqliteStore, DamagedPagesFailTheCheckAndAreMovedAside) {
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        platform::PreferencesBatch batch(*store);
        for (int i = 0; i < 2000; ++i) {
            store->SetString("key" + std::to_string(i), std::string(40, 'v'));
        }
    }
    // Keep the header (so the file still looks like a database) and overwrite the pages.
    std::string bytes = ReadFile(m_File);
    ASSERT_GT(bytes.size(), 8192u);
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
    std::filesystem::create_directories(m_File.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_File.c_str(), &db), SQLITE_OK);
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
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(ReadFile(m_Dir.Path() / "blocker"), "x");
}

TEST_F(SqliteStore, OtherKindsOfRowsWrittenByOthersAreSkipped) {
    {
        auto store = SqlitePreferencesStore::Open(m_File);
        store->SetInt("ok", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_File.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "INSERT INTO preferences VALUES ('big', 4294967296), ('blob', x'00ff'), "
                 "('null', NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto store = SqlitePreferencesStore::Open(m_File);
    EXPECT_EQ(store->GetInt("ok", 0), 1);
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_FALSE(store->HasKey("blob"));
    EXPECT_FALSE(store->MovedAsidePath().has_value());
}

}  // namespace
