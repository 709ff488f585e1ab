#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Preferences kept in one SQLite database file (write-ahead log, one row per key). Reads come
// from a copy in memory that is loaded at open; every write goes to the file at once, so a
// crash of the process loses nothing that was written before it, and a batch reaches the file
// whole or not at all. Keys and values only ever travel as bound parameters.
class SqlitePreferencesStore : public PreferencesStore {
public:
    // $XDG_DATA_HOME/napoleon/preferences.db
    static std::filesystem::path DefaultPath();

    // Never fails, so the game always starts: a file that cannot be opened or does not pass the
    // integrity check is moved aside (renamed with a time stamp) and a fresh one is created; if
    // no file can be used at all, the store keeps its values in memory only.
    static std::unique_ptr<SqlitePreferencesStore> Open(const std::filesystem::path& path);

    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // False when the store fell back to memory.
    bool IsPersistent() const { return m_pDb != nullptr; }
    // Where a broken file was moved at open, if one was.
    const std::optional<std::filesystem::path>& MovedAsidePath() const { return m_MovedAside; }
    // Everything the store holds, for inspection.
    const std::map<std::string, MemoryPreferencesStore::Value>& Values() const {
        return m_Cache.Values();
    }

    std::optional<int32_t> FindInt(const std::string& key) const override;
    std::optional<float> FindFloat(const std::string& key) const override;
    std::optional<std::string> FindString(const std::string& key) const override;

    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    bool Flush() override;
    void BeginBatch() override;
    bool EndBatch() override;

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
    using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    explicit SqlitePreferencesStore(std::filesystem::path path);

    // Opens, checks and loads m_Path; on failure returns the reason and whether the file itself
    // is at fault (as opposed to being busy in another process).
    bool TryOpen(std::string& error, bool& fileAtFault);
    bool Connect(std::string& error, bool& fileAtFault);
    // Runs a statement that answers one text and checks the answer.
    bool QueryOne(const char* sql, const std::string& expected, std::string& error);
    bool PrepareTable(std::string& error);
    void Close();
    bool Prepare(StmtPtr& stmt, const char* sql, std::string& error);
    bool LoadAll(std::string& error);
    void MoveAside(const std::string& reason);

    // Runs one prepared write; the bind step fills its parameters.
    template <typename Bind>
    void Write(sqlite3_stmt* stmt, const char* what, Bind bind);
    bool Exec(const char* sql, const char* what);
    bool Checkpoint();

    std::filesystem::path m_Path;
    std::optional<std::filesystem::path> m_MovedAside;
    MemoryPreferencesStore m_Cache;
    DbPtr m_pDb;
    StmtPtr m_pUpsert;
    StmtPtr m_pDelete;
    StmtPtr m_pDeleteAll;
    int m_nBatchDepth = 0;
    bool m_bBatchFailed = false;
    bool m_bFlushPending = false;
};

}  // namespace platform
