#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Preferences kept in one SQLite database file (write-ahead log, one row per key). Reads come
// from a copy in memory that is loaded at open. Writes change that copy and are marked unsaved;
// every save (the end of the outermost batch, a write outside a batch, Flush) stores all unsaved
// writes in one transaction, so a crash of the process loses nothing that a save returned from,
// and a batch reaches the file whole or not at all. A save that fails (a full disk, an I/O
// error, a file that is read-only for now) keeps its writes unsaved, and the next save stores
// them together with its own. Keys and values only ever travel as bound parameters.
class SqlitePreferencesStore : public PreferencesStore {
public:
    // Asked before the store writes a file that it could not write so far; false (with the
    // reason) keeps it read-only for now. The game's single-instance lock answers it.
    using WritePermit = std::function<bool(std::string& reason)>;

    struct Options {
        // Only read the file: nothing is ever written, created or moved aside, and being
        // read-only is no error. For runs that take the user's records and keep their own
        // statistics in memory.
        bool readOnly = false;
        WritePermit writePermit;
    };

    enum class Mode {
        Writable,    // the file is open for writing
        ReadOnly,    // the file's keys are loaded; writes stay in memory until it can be written
        MemoryOnly,  // no file could be read: values live in memory only, never written
    };

    // $XDG_DATA_HOME/napoleon/preferences.db
    static std::filesystem::path DefaultPath();

    // Never fails, so the game always starts: a file that does not pass the integrity check is
    // moved aside (renamed with a time stamp) and a fresh one is created; a good file that may
    // not be written is loaded read-only (with one error line) and written as soon as a later
    // save finds it writable; if no file can be used at all, the store keeps its values in
    // memory only.
    static std::unique_ptr<SqlitePreferencesStore> Open(const std::filesystem::path& path);
    static std::unique_ptr<SqlitePreferencesStore> Open(const std::filesystem::path& path,
                                                        Options options);

    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    Mode mode() const { return m_eMode; }
    // True while the file is open for writing.
    bool IsPersistent() const { return m_eMode == Mode::Writable; }
    // Writes that no save has stored yet.
    bool HasUnsavedChanges() const { return m_bUnsavedDeleteAll || !m_Unsaved.empty(); }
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

    // Why an attempt failed, and whether the file itself is at fault (damaged or foreign) as
    // opposed to busy, write-protected or out of space.
    struct Failure {
        std::string reason;
        bool fileAtFault = false;
    };

    SqlitePreferencesStore(std::filesystem::path path, Options options);

    void OpenForReading();
    // Writable if it may and can be; else read-only, or a broken file set aside; else memory.
    void OpenForWriting();

    // Opens the file for writing, checks it and (when load) replaces the copy in memory by it.
    bool TryOpenWritable(bool load, Failure& failure);
    // Loads a file that may not be written; a missing file fails.
    bool TryLoadReadOnly(Failure& failure);
    bool ConnectReadOnly(bool immutable, Failure& failure);
    bool MayWrite(std::string& reason) const;
    // Runs a statement that answers one text and checks the answer.
    bool QueryOne(const char* sql, const std::string& expected, bool otherAnswerIsFault,
                  Failure& failure);
    bool PrepareTable(Failure& failure);
    bool HasTable(bool& found, Failure& failure);
    void Close();
    bool Prepare(StmtPtr& stmt, const char* sql, Failure& failure);
    bool LoadAll(Failure& failure);
    void MoveAside(const std::string& reason);
    // The failure of the last call on the connection.
    Failure FailureOf(int rc) const;

    void MarkUnsaved(const std::string& key);
    // Stores every unsaved write now unless a batch is open.
    void SaveIfOutsideBatch();
    // Stores every unsaved write in one transaction; true when the file holds them all.
    bool SaveUnsaved();
    bool WriteUnsaved(Failure& failure);
    bool WriteKey(const std::string& key, Failure& failure);
    bool Step(sqlite3_stmt* stmt, Failure& failure);
    bool Exec(const char* sql, Failure& failure);
    bool Checkpoint();

    std::filesystem::path m_Path;
    Options m_Options;
    Mode m_eMode = Mode::MemoryOnly;
    std::optional<std::filesystem::path> m_MovedAside;
    MemoryPreferencesStore m_Cache;
    std::set<std::string> m_Unsaved;
    bool m_bUnsavedDeleteAll = false;
    // An error line told that saves fail; the next successful save says that all is stored.
    bool m_bFailureReported = false;
    DbPtr m_pDb;
    StmtPtr m_pUpsert;
    StmtPtr m_pDelete;
    StmtPtr m_pDeleteAll;
    int m_nBatchDepth = 0;
    bool m_bFlushPending = false;
};

}  // namespace platform
