/*
 * Checks that a lock file lets one holder in at a time, names that holder to the others and can be
 * taken again once it is free. Rivals are made in two ways: a second Acquire in the same process,
 * and a forked child that is killed. Two further tests take write access away from the folder or
 * the file, and are skipped where that has no effect.
 */
#include "platform/core/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "support/TempFiles.h"

namespace {

using platform::InstanceLock;

class InstanceLockTest : public ::testing::Test {
protected:
    TempDir m_Dir;
    // The "state" folder does not exist yet, so Acquire has to make it in the first two tests.
    std::filesystem::path m_File = m_Dir.Path() / "state" / "instance.lock";
};

// flock belongs to an open file, so a second opening in the same process stands for a second
// copy of the game.
TEST_F(InstanceLockTest, OneHolderAtATimeAndTheOtherIsToldWho) {
    InstanceLock first = InstanceLock::Acquire(m_File);
    ASSERT_EQ(first.state(), InstanceLock::State::Held) << first.Reason();
    std::ifstream in(m_File);
    std::string pid;
    in >> pid;
    EXPECT_EQ(pid, std::to_string(getpid()));

    InstanceLock second = InstanceLock::Acquire(m_File);
    EXPECT_EQ(second.state(), InstanceLock::State::HeldByOther);
    EXPECT_EQ(second.Reason(), "process " + std::to_string(getpid()));
    EXPECT_FALSE(second.TryAgain());

    {
        // At the end of this block the lock is released by moved; first no longer holds anything,
        // though it is still in scope.
        InstanceLock moved = std::move(first);  // the lock travels with the object
        EXPECT_TRUE(moved.IsHeld());
        EXPECT_FALSE(second.TryAgain());
    }
    EXPECT_TRUE(second.TryAgain());
    EXPECT_TRUE(second.IsHeld());
    // Asking again while already holding the lock answers true.
    EXPECT_TRUE(second.TryAgain());
}

// The system drops the lock of a process that dies without cleaning up.
TEST_F(InstanceLockTest, AKilledHolderLeavesNoStaleLock) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock = InstanceLock::Acquire(m_File);
        char held = lock.IsHeld() ? 1 : 0;
        [[maybe_unused]] ssize_t n = write(ready[1], &held, 1);
        // Keeps the child, and so its lock, alive until the signal comes. _exit would leave
        // without running the test program's own cleanup.
        pause();
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has tried for the lock, so the parent cannot get there first.
    const bool reported = read(ready[0], &held, 1) == 1;
    InstanceLock mine = InstanceLock::Acquire(m_File);
    const InstanceLock::State whileAlive = mine.state();
    const std::string reason = mine.Reason();
    // The child is killed and reaped before the first check on the results, because a failing
    // ASSERT returns at once and would leave it waiting.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(reported && held == 1);
    EXPECT_EQ(whileAlive, InstanceLock::State::HeldByOther);
    EXPECT_EQ(reason, "process " + std::to_string(child));
    EXPECT_TRUE(mine.TryAgain());
}

TEST_F(InstanceLockTest, AFolderWhereNoLockFileCanBeMadeLeavesItUnavailableUntilItCan) {
    std::filesystem::create_directories(m_File.parent_path());
    // Permissions do not stop every account, root for one, so the test is skipped where the
    // protection has no effect.
    WriteProtection protection({m_File.parent_path()});
    if (!protection.Works()) {
        GTEST_SKIP() << protection.Reason();
    }
    InstanceLock lock = InstanceLock::Acquire(m_File);
    EXPECT_EQ(lock.state(), InstanceLock::State::Unavailable);
    EXPECT_FALSE(lock.Reason().empty());
    EXPECT_FALSE(lock.TryAgain());
    protection.Lift();
    EXPECT_TRUE(lock.TryAgain());
}

// A lock file left read-only (by the user, or by a copy started by another account) still
// locks.
TEST_F(InstanceLockTest, AnExistingLockFileThatMayNotBeWrittenStillLocks) {
    { InstanceLock once = InstanceLock::Acquire(m_File); }
    // With the folder protected too, the file cannot be replaced by a new one; the lock has to be
    // taken on the file as it is.
    WriteProtection protection({m_File, m_File.parent_path()});
    if (!protection.Works()) {
        GTEST_SKIP() << protection.Reason();
    }
    InstanceLock first = InstanceLock::Acquire(m_File);
    EXPECT_TRUE(first.IsHeld()) << first.Reason();
    EXPECT_EQ(InstanceLock::Acquire(m_File).state(), InstanceLock::State::HeldByOther);
}

}  // namespace
