#include "platform/store/SqlitePreferencesStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {

namespace {

constexpr int kBusyTimeoutMs = 2000;

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) "
    "WITHOUT ROWID";

std::string DbError(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

// "20261222T224100Z": the moment a broken file was set aside, readable in a directory listing.
std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

void SqlitePreferencesStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqlitePreferencesStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

std::filesystem::path SqlitePreferencesStore::DefaultPath() {
    return Paths::DataDir() / "preferences.db";
}

SqlitePreferencesStore::SqlitePreferencesStore(std::filesystem::path path)
    : m_Path(std::move(path)) {}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    if (m_pDb && m_nBatchDepth > 0) {
        Exec("COMMIT", "commit at close");
    }
    Close();
}

std::unique_ptr<SqlitePreferencesStore> SqlitePreferencesStore::Open(
    const std::filesystem::path& path) {
    std::unique_ptr<SqlitePreferencesStore> store(new SqlitePreferencesStore(path));
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::string error;
    bool fileAtFault = false;
    if (store->TryOpen(error, fileAtFault)) {
        return store;
    }
    if (fileAtFault) {
        store->MoveAside(error);
        if (store->TryOpen(error, fileAtFault)) {
            return store;
        }
    }
    Log::Error("preferences store " + path.string() + " cannot be used (" + error +
               "); settings are kept in memory only");
    return store;
}

void SqlitePreferencesStore::Close() {
    // Statements must go before the connection.
    m_pUpsert.reset();
    m_pDelete.reset();
    m_pDeleteAll.reset();
    m_pDb.reset();
}

bool SqlitePreferencesStore::TryOpen(std::string& error, bool& fileAtFault) {
    Close();
    m_Cache.DeleteAll();
    fileAtFault = false;
    bool ok = Connect(error, fileAtFault) && QueryOne("PRAGMA journal_mode=WAL", "wal", error) &&
              QueryOne("PRAGMA quick_check", "ok", error) && PrepareTable(error) && LoadAll(error);
    if (!ok) {
        if (m_pDb) {
            // A file that is merely busy in another process is no reason to set it aside.
            fileAtFault = !IsBusy(sqlite3_extended_errcode(m_pDb.get()));
        }
        Close();
        m_Cache.DeleteAll();
        return false;
    }
    Log::Info("preferences store " + m_Path.string() + " opened with " +
              std::to_string(m_Cache.Values().size()) + " keys");
    return true;
}

bool SqlitePreferencesStore::Connect(std::string& error, bool& fileAtFault) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(m_Path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        error = DbError(db.get());
        fileAtFault = !IsBusy(rc);
        return false;
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        // Write-protected: a good file we may not change, never one to set aside.
        error = "the file is read-only";
        return false;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    m_pDb = std::move(db);
    return true;
}

bool SqlitePreferencesStore::QueryOne(const char* sql, const std::string& expected,
                                      std::string& error) {
    StmtPtr stmt;
    if (!Prepare(stmt, sql, error)) {
        return false;
    }
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        error = DbError(m_pDb.get());
        return false;
    }
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    std::string answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    if (answer != expected) {
        error = std::string(sql) + ": " + answer;
        return false;
    }
    return true;
}

bool SqlitePreferencesStore::PrepareTable(std::string& error) {
    // synchronous=NORMAL: a commit survives a crash of the process at once and a power loss
    // after the next checkpoint, which Flush forces.
    if (!Exec("PRAGMA synchronous=NORMAL", "set synchronous mode") ||
        !Exec(kCreateTable, "create table")) {
        error = DbError(m_pDb.get());
        return false;
    }
    return Prepare(m_pUpsert,
                   "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                   error) &&
           Prepare(m_pDelete, "DELETE FROM preferences WHERE key = ?1", error) &&
           Prepare(m_pDeleteAll, "DELETE FROM preferences", error);
}

bool SqlitePreferencesStore::Prepare(StmtPtr& stmt, const char* sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(m_pDb.get(), sql, -1, &raw, nullptr);
    stmt.reset(raw);
    if (rc != SQLITE_OK) {
        error = DbError(m_pDb.get());
        return false;
    }
    return true;
}

bool SqlitePreferencesStore::LoadAll(std::string& error) {
    StmtPtr stmt;
    if (!Prepare(stmt, "SELECT key, value FROM preferences", error)) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0)));
        switch (sqlite3_column_type(stmt.get(), 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(stmt.get(), 1);
                if (value < std::numeric_limits<int32_t>::min() ||
                    value > std::numeric_limits<int32_t>::max()) {
                    Log::Error("preferences key " + key + " holds an out-of-range integer");
                    break;
                }
                m_Cache.SetInt(key, static_cast<int32_t>(value));
                break;
            }
            case SQLITE_FLOAT:
                m_Cache.SetFloat(key, static_cast<float>(sqlite3_column_double(stmt.get(), 1)));
                break;
            case SQLITE_TEXT: {
                const char* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
                m_Cache.SetString(
                    key, std::string(text != nullptr ? text : "",
                                     static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 1))));
                break;
            }
            default:
                Log::Error("preferences key " + key + " holds a value of unknown kind");
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        error = DbError(m_pDb.get());
        return false;
    }
    return true;
}

void SqlitePreferencesStore::MoveAside(const std::string& reason) {
    std::string suffix = ".broken-" + TimeStamp();
    std::filesystem::path target = WithSuffix(m_Path, suffix);
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        target = WithSuffix(m_Path, suffix + "-" + std::to_string(n));
    }
    std::filesystem::rename(m_Path, target, ec);
    if (ec) {
        // Nothing to keep (or no right to rename): the fresh start will fail and say so.
        Log::Error("preferences store " + m_Path.string() + " is broken (" + reason +
                   ") and cannot be moved aside: " + ec.message());
        return;
    }
    // The log and the lock index belong to the broken file; a fresh database must not replay
    // them.
    for (const char* companion : {"-wal", "-journal"}) {
        std::filesystem::path from = WithSuffix(m_Path, companion);
        if (std::filesystem::exists(from, ec)) {
            std::filesystem::rename(from, WithSuffix(target, companion), ec);
        }
    }
    std::filesystem::remove(WithSuffix(m_Path, "-shm"), ec);
    m_MovedAside = target;
    Log::Error("preferences store " + m_Path.string() + " is broken (" + reason +
               "); moved aside to " + target.string() + " and started afresh");
}

bool SqlitePreferencesStore::Exec(const char* sql, const char* what) {
    char* message = nullptr;
    int rc = sqlite3_exec(m_pDb.get(), sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("preferences store: ") + what +
                   " failed: " + (message != nullptr ? message : DbError(m_pDb.get())));
        sqlite3_free(message);
        return false;
    }
    return true;
}

template <typename Bind>
void SqlitePreferencesStore::Write(sqlite3_stmt* stmt, const char* what, Bind bind) {
    if (!m_pDb) {
        return;
    }
    int rc = bind(stmt);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
        Log::Error(std::string("preferences store: ") + what + " failed: " + DbError(m_pDb.get()));
        if (m_nBatchDepth > 0) {
            m_bBatchFailed = true;
        }
    }
}

namespace {

int BindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::optional<int32_t> SqlitePreferencesStore::FindInt(const std::string& key) const {
    return m_Cache.FindInt(key);
}
std::optional<float> SqlitePreferencesStore::FindFloat(const std::string& key) const {
    return m_Cache.FindFloat(key);
}
std::optional<std::string> SqlitePreferencesStore::FindString(const std::string& key) const {
    return m_Cache.FindString(key);
}
bool SqlitePreferencesStore::HasKey(const std::string& key) const {
    return m_Cache.HasKey(key);
}

void SqlitePreferencesStore::SetInt(const std::string& key, int32_t value) {
    m_Cache.SetInt(key, value);
    Write(m_pUpsert.get(), "write", [&](sqlite3_stmt* stmt) {
        int rc = BindKey(stmt, key);
        return rc == SQLITE_OK ? sqlite3_bind_int(stmt, 2, value) : rc;
    });
}

void SqlitePreferencesStore::SetFloat(const std::string& key, float value) {
    m_Cache.SetFloat(key, value);
    Write(m_pUpsert.get(), "write", [&](sqlite3_stmt* stmt) {
        int rc = BindKey(stmt, key);
        return rc == SQLITE_OK ? sqlite3_bind_double(stmt, 2, value) : rc;
    });
}

void SqlitePreferencesStore::SetString(const std::string& key, const std::string& value) {
    m_Cache.SetString(key, value);
    Write(m_pUpsert.get(), "write", [&](sqlite3_stmt* stmt) {
        int rc = BindKey(stmt, key);
        return rc == SQLITE_OK ? sqlite3_bind_text(stmt, 2, value.data(),
                                                   static_cast<int>(value.size()), SQLITE_TRANSIENT)
                               : rc;
    });
}

void SqlitePreferencesStore::DeleteKey(const std::string& key) {
    m_Cache.DeleteKey(key);
    Write(m_pDelete.get(), "delete", [&](sqlite3_stmt* stmt) { return BindKey(stmt, key); });
}

void SqlitePreferencesStore::DeleteAll() {
    m_Cache.DeleteAll();
    Write(m_pDeleteAll.get(), "delete all", [](sqlite3_stmt*) { return SQLITE_OK; });
}

void SqlitePreferencesStore::BeginBatch() {
    if (m_nBatchDepth++ > 0 || !m_pDb) {
        return;
    }
    m_bBatchFailed = false;
    // IMMEDIATE takes the write lock now, so the commit cannot fail on a lock taken meanwhile.
    if (!Exec("BEGIN IMMEDIATE", "begin batch")) {
        m_bBatchFailed = true;
    }
}

bool SqlitePreferencesStore::EndBatch() {
    if (m_nBatchDepth == 0) {
        Log::Error("preferences store: batch ended without being begun");
        return false;
    }
    if (--m_nBatchDepth > 0 || !m_pDb) {
        return true;
    }
    bool committed = false;
    if (sqlite3_get_autocommit(m_pDb.get()) != 0) {
        // BEGIN failed: the writes went out one by one (each still atomic on its own).
        committed = false;
    } else if (m_bBatchFailed) {
        Exec("ROLLBACK", "roll back batch");
    } else if (Exec("COMMIT", "commit batch")) {
        committed = true;
    } else {
        Exec("ROLLBACK", "roll back batch");
    }
    if (!committed) {
        Log::Error("preferences store: a batch of writes was not stored as a whole");
    }
    m_bBatchFailed = false;
    if (m_bFlushPending) {
        m_bFlushPending = false;
        committed = Checkpoint() && committed;
    }
    return committed;
}

bool SqlitePreferencesStore::Flush() {
    if (!m_pDb) {
        return false;
    }
    if (m_nBatchDepth > 0) {
        m_bFlushPending = true;
        return true;
    }
    return Checkpoint();
}

bool SqlitePreferencesStore::Checkpoint() {
    int logFrames = 0;
    int copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(m_pDb.get(), nullptr, SQLITE_CHECKPOINT_FULL, &logFrames,
                                       &copied);
    if (rc != SQLITE_OK) {
        Log::Error("preferences store: flush failed: " + DbError(m_pDb.get()));
        return false;
    }
    return true;
}

}  // namespace platform
