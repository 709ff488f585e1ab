#pragma once

namespace platform {

// Makes the disk look full to SQLite, for tests of what a failed save keeps: a file layer under
// SQLite that passes everything through to the system's own, except that while failures are
// armed each write to a database or log file fails as on a full disk ("database or disk is
// full"). The store then goes through its real failure path, SQLite's rollback included.
// Nothing in the game arms it.
class StoreFaults {
public:
    // Makes the layer SQLite's default for connections opened afterwards; once is enough.
    static bool Install();
    // The next `count` writes fail (0 disarms).
    static void FailWrites(int count);
    // Armed failures not used up yet.
    static int PendingFailures();
};

}  // namespace platform
