/*
 * Serves every read from m_Cache and mirrors changes into a SQLite file. Opening tries the file
 * for writing, then for reading only, then a fresh file in place of a broken one; if nothing
 * works, m_eMode stays MemoryOnly. A change goes to the cache first and leaves only its key in
 * m_Unsaved; a save looks up the current value in the cache and writes all marked keys in one
 * transaction. Marks are dropped only after the commit, so failed saves add up. Batches merely
 * count their depth and postpone the save. Errors travel up in a Failure, whose fileAtFault
 * decides whether the file may be set aside.
 */
#include "platform/store/SqlitePreferencesStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>
#include <variant>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {

namespace {

// How long SQLite waits for another connection's lock, here 2 seconds. After that the call fails
// as busy, which IsFileFault does not hold against the file.
constexpr int kBusyTimeoutMs = 2000;

// The value column has no declared type on purpose: SQLite then stores each value in the kind it
// was bound with, and LoadAll relies on that kind to tell int, float and text apart. A text "12"
// stays text and a float 1.0 stays a float.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) "
    "WITHOUT ROWID";

// "20261222T224100Z": the moment a broken file was set aside, readable in a directory listing.
std::string TimeStamp() {
    // UTC keeps the names in order across time zone changes. The result is 16 characters, so it
    // fits the buffer with its terminator.
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Appends to the file name itself rather than replacing the extension: "preferences.db" with
// "-wal" gives "preferences.db-wal", the name SQLite uses for its log.
std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

// Damaged or foreign content: the only reasons to set a file aside. A busy, write-protected or
// full file is a good file that cannot be used right now.
bool IsFileFault(int rc) {
    // The low byte is the primary code; extended codes are switched on after opening and carry
    // detail above it. SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        // CREATE TABLE IF NOT EXISTS leaves a foreign table of the same name alone, so a wrong
        // layout shows up only when PrepareTable or LoadAll prepares a statement that names a
        // missing column.
        case SQLITE_ERROR:  // a table of another layout
            return true;
        default:
            return false;
    }
}

// "file:" URI of a path, every byte that is not plainly safe percent-encoded.
std::string FileUri(const std::filesystem::path& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // The byte must be unsigned: a negative char would give a negative index into kHex below.
    for (unsigned char c : path.string()) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
                          c == '~';
        if (safe) {
            uri += static_cast<char>(c);
        } else {
            // Encoding keeps '?', '#' and '%' in a path from being read as URI syntax, which
            // matters because ConnectReadOnly appends a query. '?' is 0x3F, so the digits are
            // kHex[3] and kHex[15], giving "%3F".
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri;
}

// A missing file sets ec and counts as empty, so callers need no separate existence check.
bool NonEmptyFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

// The key is parameter 1 in both the upsert and the delete, so one helper serves both. The
// explicit length keeps zero bytes inside a key, and SQLITE_TRANSIENT makes SQLite take its own
// copy.
int BindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

int BindValue(sqlite3_stmt* stmt, const MemoryPreferencesStore::Value& value) {
    return std::visit(
        [stmt](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                return sqlite3_bind_int(stmt, 2, v);
            } else if constexpr (std::is_same_v<T, float>) {
                // Widening a float to double is exact, so the cast back in LoadAll returns the
                // same number.
                return sqlite3_bind_double(stmt, 2, v);
            } else {
                return sqlite3_bind_text(stmt, 2, v.data(), static_cast<int>(v.size()),
                                         SQLITE_TRANSIENT);
            }
        },
        value);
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

SqlitePreferencesStore::SqlitePreferencesStore(std::filesystem::path path, Options options)
    : m_Path(std::move(path)), m_Options(std::move(options)) {}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    // A batch still open, or writes that an earlier save could not store: one last try.
    if (HasUnsavedChanges()) {
        // Called directly, not through SaveIfOutsideBatch, so an open batch does not hold it back.
        // Nobody is left to receive the result.
        SaveUnsaved();
    }
    Close();
}

std::unique_ptr<SqlitePreferencesStore> SqlitePreferencesStore::Open(
    const std::filesystem::path& path) {
    return Open(path, Options{});
}

std::unique_ptr<SqlitePreferencesStore> SqlitePreferencesStore::Open(
    const std::filesystem::path& path, Options options) {
    std::unique_ptr<SqlitePreferencesStore> store(
        new SqlitePreferencesStore(path, std::move(options)));
    // A store opened with readOnly never reaches the code that creates folders, sets files aside
    // or asks for the write permit.
    if (store->m_Options.readOnly) {
        store->OpenForReading();
    } else {
        store->OpenForWriting();
    }
    return store;
}

void SqlitePreferencesStore::OpenForReading() {
    Failure failure;
    if (TryLoadReadOnly(failure)) {
        Log::Info("preferences store " + m_Path.string() + " read with " +
                  std::to_string(m_Cache.Values().size()) + " keys");
        return;
    }
    // m_eMode is still MemoryOnly here, so the store starts empty and SaveUnsaved refuses every
    // write.
    Log::Error("preferences store " + m_Path.string() + " cannot be read (" + failure.reason +
               "); settings are kept in memory only");
}

void SqlitePreferencesStore::OpenForWriting() {
    std::error_code ec;
    if (m_Path.has_parent_path()) {
        // An error is not examined here: if the folder is missing, opening the file fails next and
        // supplies the reason.
        std::filesystem::create_directories(m_Path.parent_path(), ec);
    }
    Failure failure;
    // A refused permit fills failure.reason but leaves fileAtFault false, which leads to the
    // read-only attempt below and never to MoveAside.
    const bool mayWrite = MayWrite(failure.reason);
    if (mayWrite && TryOpenWritable(true, failure)) {
        return;
    }
    // Saved now because TryLoadReadOnly overwrites failure when it fails, and the log line should
    // tell why writing was impossible.
    const std::string whyNotWritable = failure.reason;
    if (!failure.fileAtFault && std::filesystem::exists(m_Path, ec) && TryLoadReadOnly(failure)) {
        // The error has been told, so later failed saves stay quiet, and the first successful one
        // announces that the kept changes are stored.
        m_bFailureReported = true;
        Log::Error("preferences store " + m_Path.string() +
                   " is read-only; this session's changes are not saved (" + whyNotWritable + ")");
        return;
    }
    // Only a copy that may write the file sets a broken one aside.
    if (mayWrite && failure.fileAtFault) {
        MoveAside(failure.reason);
        // If the rename failed, the broken file is still in place and this attempt fails on it
        // again, ending in the memory-only message.
        if (TryOpenWritable(true, failure)) {
            return;
        }
    }
    Log::Error("preferences store " + m_Path.string() + " cannot be used (" + failure.reason +
               "); settings are kept in memory only");
}

bool SqlitePreferencesStore::MayWrite(std::string& reason) const {
    // A store without a permit callback may always write.
    return !m_Options.writePermit || m_Options.writePermit(reason);
}

void SqlitePreferencesStore::Close() {
    // Statements must go before the connection.
    m_pUpsert.reset();
    m_pDelete.reset();
    m_pDeleteAll.reset();
    m_pDb.reset();
}

SqlitePreferencesStore::Failure SqlitePreferencesStore::FailureOf(int rc) const {
    Failure failure;
    // The message belongs to the latest call on the connection, so this must run before any
    // further call on it. Without a connection the text comes from the code alone.
    failure.reason = m_pDb ? sqlite3_errmsg(m_pDb.get()) : sqlite3_errstr(rc);
    failure.fileAtFault = IsFileFault(rc);
    return failure;
}

bool SqlitePreferencesStore::TryOpenWritable(bool load, Failure& failure) {
    Close();
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(m_Path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails. Owning it at once lets
    // FailureOf read its message and Close release it.
    m_pDb.reset(raw);
    if (rc != SQLITE_OK) {
        failure = FailureOf(rc);
        failure.fileAtFault = false;  // nothing was read yet
        Close();
        return false;
    }
    // SQLite may quietly open a protected file for reading although writing was requested, so
    // success alone does not prove that the file can be written.
    if (sqlite3_db_readonly(m_pDb.get(), "main") == 1) {
        failure = {"the file is write-protected", false};
        Close();
        return false;
    }
    sqlite3_extended_result_codes(m_pDb.get(), 1);
    sqlite3_busy_timeout(m_pDb.get(), kBusyTimeoutMs);
    // synchronous=NORMAL: a commit survives a crash of the process at once and a power loss
    // after the next checkpoint, which Flush forces.
    // A file that cannot switch to the log (its folder is read-only) is good, only not
    // writable here; damaged pages are the file's fault.
    bool ok = QueryOne("PRAGMA journal_mode=WAL", "wal", false, failure) &&
              QueryOne("PRAGMA quick_check", "ok", true, failure) &&
              Exec("PRAGMA synchronous=NORMAL", failure) && PrepareTable(failure);
    if (ok && load) {
        m_Cache.DeleteAll();
        ok = LoadAll(failure);
    }
    if (!ok) {
        Close();
        // LoadAll may have stopped halfway, so a partial copy is dropped. Without load the cache
        // holds the session's unsaved changes and must stay as it is.
        if (load) {
            m_Cache.DeleteAll();
        }
        return false;
    }
    // Set only once the connection, table and statements are ready, because saving and flushing
    // take Writable to mean that all of them can be used.
    m_eMode = Mode::Writable;
    if (load) {
        Log::Info("preferences store " + m_Path.string() + " opened with " +
                  std::to_string(m_Cache.Values().size()) + " keys");
    }
    return true;
}

bool SqlitePreferencesStore::ConnectReadOnly(bool immutable, Failure& failure) {
    Close();
    sqlite3* raw = nullptr;
    // The immutable option can only be given through a URI, so that case needs the encoded name
    // and SQLITE_OPEN_URI; the other passes the plain path.
    const std::string name = immutable ? FileUri(m_Path) + "?immutable=1" : m_Path.string();
    int rc = sqlite3_open_v2(name.c_str(), &raw,
                             SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
    m_pDb.reset(raw);
    if (rc != SQLITE_OK) {
        failure = FailureOf(rc);
        Close();
        return false;
    }
    sqlite3_extended_result_codes(m_pDb.get(), 1);
    sqlite3_busy_timeout(m_pDb.get(), kBusyTimeoutMs);
    if (!QueryOne("PRAGMA quick_check", "ok", true, failure)) {
        Close();
        return false;
    }
    return true;
}

bool SqlitePreferencesStore::TryLoadReadOnly(Failure& failure) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_Path, ec)) {
        failure = {"there is no file", false};
        return false;
    }
    // Without a log left beside it the file is whole and is read as it stands ("immutable"):
    // SQLite then creates no log files, which would get the file's read-only mode and keep it
    // unwritable after its own mode is restored. A log that is left needs the usual reading.
    const bool logLeft = NonEmptyFile(WithSuffix(m_Path, "-wal"));
    if (!ConnectReadOnly(!logLeft, failure)) {
        return false;
    }
    bool found = false;
    m_Cache.DeleteAll();
    // A file without the table counts as empty preferences, not as a failure. The table cannot be
    // created here, so its presence is asked first.
    bool ok = HasTable(found, failure) && (!found || LoadAll(failure));
    // The values are all in memory now, so no connection is kept. In ReadOnly mode m_pDb is
    // therefore null, and a later save has to open the file anew.
    Close();
    if (!ok) {
        m_Cache.DeleteAll();
        return false;
    }
    m_eMode = Mode::ReadOnly;
    return true;
}

bool SqlitePreferencesStore::QueryOne(const char* sql, const std::string& expected,
                                      bool otherAnswerIsFault, Failure& failure) {
    StmtPtr stmt;
    if (!Prepare(stmt, sql, failure)) {
        return false;
    }
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        failure = FailureOf(rc);
        return false;
    }
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    std::string answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    if (answer != expected) {
        failure = {std::string(sql) + ": " + answer, otherAnswerIsFault};
        return false;
    }
    return true;
}

bool SqlitePreferencesStore::HasTable(bool& found, Failure& failure) {
    StmtPtr stmt;
    if (!Prepare(stmt, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'preferences'",
                 failure)) {
        return false;
    }
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        failure = FailureOf(rc);
        return false;
    }
    found = rc == SQLITE_ROW;
    return true;
}

bool SqlitePreferencesStore::PrepareTable(Failure& failure) {
    // The table must exist before the statements are prepared, since preparing resolves its name
    // and columns. The three statements live until Close and are reused by every save.
    return Exec(kCreateTable, failure) &&
           Prepare(m_pUpsert,
                   "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                   failure) &&
           Prepare(m_pDelete, "DELETE FROM preferences WHERE key = ?1", failure) &&
           Prepare(m_pDeleteAll, "DELETE FROM preferences", failure);
}

bool SqlitePreferencesStore::Prepare(StmtPtr& stmt, const char* sql, Failure& failure) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(m_pDb.get(), sql, -1, &raw, nullptr);
    stmt.reset(raw);
    if (rc != SQLITE_OK) {
        failure = FailureOf(rc);
        return false;
    }
    return true;
}

bool SqlitePreferencesStore::LoadAll(Failure& failure) {
    StmtPtr stmt;
    if (!Prepare(stmt, "SELECT key, value FROM preferences", failure)) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        // The text is fetched before its length, so that the byte count refers to the UTF-8 form
        // just returned.
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0)));
        switch (sqlite3_column_type(stmt.get(), 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(stmt.get(), 1);
                // Integers in the file have up to 64 bits. 2147483647 still loads, while
                // 2147483648 is logged and skipped, and the remaining rows are read on.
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
            // A blob or a null: the key is left out of the cache and its row stays in the file
            // until something writes or deletes that key.
            default:
                Log::Error("preferences key " + key + " holds a value of unknown kind");
                break;
        }
    }
    // The loop also ends on an error, so only SQLITE_DONE proves that every row was seen.
    if (rc != SQLITE_DONE) {
        failure = FailureOf(rc);
        return false;
    }
    return true;
}

void SqlitePreferencesStore::MoveAside(const std::string& reason) {
    std::string suffix = ".broken-" + TimeStamp();
    std::filesystem::path target = WithSuffix(m_Path, suffix);
    std::error_code ec;
    // Two files set aside within the same second would share a name, so the second gets "-1", the
    // next "-2", and no earlier one is overwritten.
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
        // The companion takes the new name of its database, so SQLite still finds the log when the
        // file set aside is opened.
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

bool SqlitePreferencesStore::Exec(const char* sql, Failure& failure) {
    int rc = sqlite3_exec(m_pDb.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        failure = FailureOf(rc);
        return false;
    }
    return true;
}

bool SqlitePreferencesStore::Step(sqlite3_stmt* stmt, Failure& failure) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        // The message is taken before the reset, which is itself a call on the connection.
        failure = FailureOf(rc);
    }
    // Reset and cleared on failure too, so the shared statement is ready for the next key and
    // holds no copy of the old text.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

// --- reads and writes ----------------------------------------------------------------------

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
    MarkUnsaved(key);
}

void SqlitePreferencesStore::SetFloat(const std::string& key, float value) {
    m_Cache.SetFloat(key, value);
    MarkUnsaved(key);
}

void SqlitePreferencesStore::SetString(const std::string& key, const std::string& value) {
    m_Cache.SetString(key, value);
    MarkUnsaved(key);
}

void SqlitePreferencesStore::DeleteKey(const std::string& key) {
    m_Cache.DeleteKey(key);
    // The key is marked although it is gone from the cache; that absence is what tells WriteKey to
    // delete the row.
    MarkUnsaved(key);
}

void SqlitePreferencesStore::DeleteAll() {
    m_Cache.DeleteAll();
    // Earlier marks are pointless once everything is deleted, and later ones are added anew. For
    // set a, DeleteAll, set b, the save empties the table and then writes only b.
    m_Unsaved.clear();
    m_bUnsavedDeleteAll = true;
    SaveIfOutsideBatch();
}

void SqlitePreferencesStore::MarkUnsaved(const std::string& key) {
    m_Unsaved.insert(key);
    SaveIfOutsideBatch();
}

void SqlitePreferencesStore::SaveIfOutsideBatch() {
    if (m_nBatchDepth == 0) {
        SaveUnsaved();
    }
}

bool SqlitePreferencesStore::SaveUnsaved() {
    if (!HasUnsavedChanges()) {
        // With nothing to store the answer is whether the file is open for writing, so an empty
        // batch on a read-only store reports false.
        return IsPersistent();
    }
    if (m_eMode == Mode::MemoryOnly || m_Options.readOnly) {
        return false;
    }
    if (m_eMode == Mode::ReadOnly) {
        // Perhaps it can be written by now; the reason it cannot was told once already.
        std::string reason;
        Failure failure;
        // Opened without loading, because the cache already holds newer values than the file and
        // reading it again would overwrite them.
        if (!MayWrite(reason) || !TryOpenWritable(false, failure)) {
            return false;
        }
    }
    Failure failure;
    if (!WriteUnsaved(failure)) {
        // Only the first of a run of failures is logged; a successful save rearms the message.
        if (!m_bFailureReported) {
            m_bFailureReported = true;
            Log::Error("preferences store " + m_Path.string() + ": saving failed (" +
                       failure.reason +
                       "); the changes are kept and written again at the next save");
        }
        return false;
    }
    if (m_bFailureReported) {
        m_bFailureReported = false;
        Log::Info("preferences store " + m_Path.string() +
                  ": the changes kept in memory are saved now");
    }
    return true;
}

bool SqlitePreferencesStore::WriteUnsaved(Failure& failure) {
    // IMMEDIATE takes the write lock at once, so the commit cannot fail on a lock taken
    // meanwhile.
    if (!Exec("BEGIN IMMEDIATE", failure)) {
        return false;
    }
    // The general delete must come before the keys, or it would wipe the rows written after it was
    // requested.
    bool ok = !m_bUnsavedDeleteAll || Step(m_pDeleteAll.get(), failure);
    for (auto it = m_Unsaved.begin(); ok && it != m_Unsaved.end(); ++it) {
        ok = WriteKey(*it, failure);
    }
    ok = ok && Exec("COMMIT", failure);
    if (!ok) {
        // A full disk or an I/O error may already have rolled the transaction back.
        if (sqlite3_get_autocommit(m_pDb.get()) == 0) {
            Failure ignored;
            Exec("ROLLBACK", ignored);
        }
        return false;
    }
    // Reached only after the commit; on every failure path above the marks stay for the next save.
    m_Unsaved.clear();
    m_bUnsavedDeleteAll = false;
    return true;
}

bool SqlitePreferencesStore::WriteKey(const std::string& key, Failure& failure) {
    const auto& values = m_Cache.Values();
    const auto found = values.find(key);
    // The cache decides at save time: a key set five times in a batch is written once with its
    // last value, and one set and then deleted becomes a delete.
    sqlite3_stmt* stmt = found != values.end() ? m_pUpsert.get() : m_pDelete.get();
    int rc = BindKey(stmt, key);
    if (rc == SQLITE_OK && found != values.end()) {
        rc = BindValue(stmt, found->second);
    }
    if (rc != SQLITE_OK) {
        failure = FailureOf(rc);
        // Step is not reached on this path, so the bindings already made are cleared here.
        sqlite3_clear_bindings(stmt);
        return false;
    }
    return Step(stmt, failure);
}

void SqlitePreferencesStore::BeginBatch() {
    // No SQL transaction starts here, so a long batch holds no lock on the file.
    ++m_nBatchDepth;
}

bool SqlitePreferencesStore::EndBatch() {
    if (m_nBatchDepth == 0) {
        Log::Error("preferences store: batch ended without being begun");
        return false;
    }
    if (--m_nBatchDepth > 0) {
        // An inner end stores nothing, so true only means that the count was in order. With depth
        // 2 the first call returns here, and the second one saves.
        return true;
    }
    bool stored = SaveUnsaved();
    if (m_bFlushPending) {
        m_bFlushPending = false;
        // IsPersistent is asked after the save, which may have just turned a read-only store
        // writable, and it keeps Checkpoint from running without a connection. stored comes last
        // so that earlier commits are still flushed when this save failed.
        stored = IsPersistent() && Checkpoint() && stored;
    }
    return stored;
}

bool SqlitePreferencesStore::Flush() {
    if (m_nBatchDepth > 0) {
        // Only remembered, since the batch must not reach the file in parts; the outermost
        // EndBatch does the flush and reports its result.
        m_bFlushPending = true;
        return true;
    }
    const bool stored = SaveUnsaved();
    return IsPersistent() && Checkpoint() && stored;
}

bool SqlitePreferencesStore::Checkpoint() {
    int logFrames = 0;
    int copied = 0;
    // FULL waits, within the busy timeout, for writers and older readers, so that the whole log
    // can be copied into the database and synced.
    int rc = sqlite3_wal_checkpoint_v2(m_pDb.get(), nullptr, SQLITE_CHECKPOINT_FULL, &logFrames,
                                       &copied);
    if (rc != SQLITE_OK) {
        Log::Error("preferences store: flush failed: " + std::string(sqlite3_errmsg(m_pDb.get())));
        return false;
    }
    return true;
}

}  // namespace platform
