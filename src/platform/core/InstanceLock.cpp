/*
 * Ties the lock to an open descriptor: TryAgain opens and locks the file, Release closes it. A
 * descriptor is kept only in the state Held; each failed try closes what it opened and leaves a
 * state and a reason. A move hands the descriptor over and leaves -1 behind, so just one object
 * closes it.
 */
#include "platform/core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/Paths.h"

namespace platform {

namespace {

std::string SystemReason(int error) {
    return std::strerror(error);
}

// The holder writes its process id into the file; a later copy names it in its message.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    // Stops at the first non-digit: "4711\n" gives "process 4711". An empty file, or a failed read
    // with n = -1, gives "another process".
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        pid += text[i];
    }
    return pid.empty() ? "another process" : "process " + pid;
}

void WriteHolder(int fd) {
    const std::string pid = std::to_string(getpid()) + "\n";
    // Only information for the message of a later copy: a lock file we may not write (opened
    // read-only) still locks.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

std::filesystem::path InstanceLock::DefaultPath() {
    return Paths::StateDir() / "instance.lock";
}

InstanceLock::InstanceLock(std::filesystem::path path) : m_Path(std::move(path)) {}

InstanceLock InstanceLock::Acquire(const std::filesystem::path& path) {
    InstanceLock lock(path);
    lock.TryAgain();
    return lock;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_Path(std::move(other.m_Path)),
      m_nFd(std::exchange(other.m_nFd, -1)),
      m_eState(std::exchange(other.m_eState, State::Unavailable)),
      m_strReason(std::move(other.m_strReason)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        // Drops the lock held so far; overwriting the descriptor would leave that file open and
        // locked.
        Release();
        m_Path = std::move(other.m_Path);
        m_nFd = std::exchange(other.m_nFd, -1);
        m_eState = std::exchange(other.m_eState, State::Unavailable);
        m_strReason = std::move(other.m_strReason);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    Release();
}

void InstanceLock::Release() {
    if (m_nFd >= 0) {
        close(m_nFd);  // drops the lock
        m_nFd = -1;
    }
}

bool InstanceLock::TryAgain() {
    if (m_eState == State::Held) {
        return true;
    }
    Release();
    // The error is not looked at: if the folder is missing, the open below fails and gives the
    // reason.
    std::error_code ec;
    if (m_Path.has_parent_path()) {
        std::filesystem::create_directories(m_Path.parent_path(), ec);
    }
    // O_CLOEXEC matters for the lock: a program started from here would otherwise inherit the
    // descriptor and could keep the lock after this process ends. O_NOFOLLOW refuses a symbolic
    // link as the file itself.
    int fd = open(m_Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // Saved before the second open can change errno, so the reason is that of the first
        // failure.
        const int error = errno;
        if (error == EACCES || error == EROFS || error == EPERM) {
            // An existing lock file we may not write locks just as well.
            fd = open(m_Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd < 0) {
            m_eState = State::Unavailable;
            m_strReason = SystemReason(error);
            return false;
        }
    }
    // The lock belongs to this one opening of the file, so a second InstanceLock on the same path
    // in this process is refused as well and reports HeldByOther.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            m_eState = State::HeldByOther;
            m_strReason = HolderOf(fd);
        } else {
            m_eState = State::Unavailable;
            m_strReason = SystemReason(error);
        }
        close(fd);
        return false;
    }
    m_nFd = fd;
    m_eState = State::Held;
    m_strReason.clear();
    // Written only once the lock is held, so a refused copy never overwrites the holder's id.
    WriteHolder(fd);
    return true;
}

}  // namespace platform
