/*
 * Puts a layer between SQLite and the system's file access that can make a chosen number of writes
 * fail as if the disk were full. Install registers it as the default VFS, so databases opened
 * afterwards without naming a VFS go through it, while connections already open keep theirs. Open
 * wraps each system file in a FaultFile, whose methods forward to the real one. Only Write
 * consults the counter that FailWrites sets and PendingFailures reads, and that counter is shared
 * by all files.
 */
#include "platform/store/StoreFaults.h"

#include <sqlite3.h>

#include <atomic>

namespace platform {

namespace {

// Atomic because SQLite may write from several threads while a test arms or reads the counter.
std::atomic<int> g_nFailWrites{0};
sqlite3_vfs* g_pReal = nullptr;

// Our file: the system layer's file follows it in the same allocation.
struct FaultFile {
    // Must stay the first member: SQLite sees only a sqlite3_file pointer, and Real casts it back
    // to FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // A failed exchange reloads left and tries again, so two threads never use up the same failure
    // or push the count below zero. After FailWrites(2) two writes return SQLITE_FULL without
    // touching the file, and the third goes through.
    for (int left = g_nFailWrites.load(); left > 0;) {
        if (g_nFailWrites.compare_exchange_weak(left, left - 1)) {
            return SQLITE_FULL;
        }
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The shared-memory calls must be forwarded too, since a database in write-ahead log mode keeps
// its index there.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<FaultFile*>(file);
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // Cleared first so that, if xOpen fails without setting it, the check below does not see
    // leftover memory.
    ours->real->pMethods = nullptr;
    // The system layer gets its own VFS object, not ours, because it may keep data there; the
    // functions below do the same.
    int rc = g_pReal->xOpen(g_pReal, name, ours->real, flags, outFlags);
    // A file the system layer did not open must not be closed through ours.
    file->pMethods = ours->real->pMethods != nullptr ? &kMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_pReal->xDelete(g_pReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_pReal->xAccess(g_pReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_pReal->xFullPathname(g_pReal, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_pReal->xDlOpen(g_pReal, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    g_pReal->xDlError(g_pReal, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_pReal->xDlSym(g_pReal, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    g_pReal->xDlClose(g_pReal, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_pReal->xRandomness(g_pReal, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return g_pReal->xSleep(g_pReal, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_pReal->xCurrentTime(g_pReal, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return g_pReal->xGetLastError(g_pReal, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_pReal->xCurrentTimeInt64(g_pReal, out);
}

// SQLite keeps a pointer to this object once it is registered, so it must live as long as the
// process.
sqlite3_vfs g_Vfs{};

}  // namespace

bool StoreFaults::Install() {
    // Looking again would find our own layer as the default and make it forward to itself without
    // end.
    if (g_pReal != nullptr) {
        return true;
    }
    sqlite3_initialize();
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which is forwarded without a check.
    if (real == nullptr || real->iVersion < 2) {
        return false;
    }
    g_pReal = real;
    g_Vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, and Open places the real file right after ours.
    // With a 16-byte FaultFile and a system size of 120 that is 136 bytes, the real file starting
    // at byte 16.
    g_Vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
    g_Vfs.mxPathname = real->mxPathname;
    g_Vfs.zName = "napoleon-faults";
    g_Vfs.xOpen = Open;
    g_Vfs.xDelete = Delete;
    g_Vfs.xAccess = Access;
    g_Vfs.xFullPathname = FullPathname;
    g_Vfs.xDlOpen = DlOpen;
    g_Vfs.xDlError = DlError;
    g_Vfs.xDlSym = DlSym;
    g_Vfs.xDlClose = DlClose;
    g_Vfs.xRandomness = Randomness;
    g_Vfs.xSleep = Sleep;
    g_Vfs.xCurrentTime = CurrentTime;
    g_Vfs.xGetLastError = GetLastError;
    g_Vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    return sqlite3_vfs_register(&g_Vfs, 1) == SQLITE_OK;
}

void StoreFaults::FailWrites(int count) {
    // Replaces the remaining count rather than adding to it; zero or a negative number disarms the
    // layer.
    g_nFailWrites.store(count > 0 ? count : 0);
}

int StoreFaults::PendingFailures() {
    // A result above zero means that fewer writes were attempted than were set to fail.
    return g_nFailWrites.load();
}

}  // namespace platform
