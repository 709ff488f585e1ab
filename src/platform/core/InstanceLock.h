#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Lets one copy of the game at a time write the user's saved data: an exclusive advisory lock
// (flock) on a small file, held while the object lives. The system drops it when the process
// ends, however it ends, so a crash never leaves a stale lock behind. Trying never waits.
class InstanceLock {
public:
    enum class State {
        Held,         // this process has it
        HeldByOther,  // another process has it
        Unavailable,  // the lock file cannot be opened (a read-only folder) or locked at all
    };

    // $XDG_STATE_HOME/napoleon/instance.lock
    static std::filesystem::path DefaultPath();

    // Creates the file (and its folder) when missing and tries once to lock it.
    static InstanceLock Acquire(const std::filesystem::path& path);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    State state() const { return m_eState; }
    bool IsHeld() const { return m_eState == State::Held; }
    const std::filesystem::path& Path() const { return m_Path; }
    // Why the lock is not held, for a message: the other process's id or the system's reason.
    const std::string& Reason() const { return m_strReason; }

    // Tries again unless already held; true when held now.
    bool TryAgain();

private:
    explicit InstanceLock(std::filesystem::path path);
    void Release();

    std::filesystem::path m_Path;
    int m_nFd = -1;
    State m_eState = State::Unavailable;
    std::string m_strReason;
};

}  // namespace platform
