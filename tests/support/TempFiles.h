#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "napoleon-store-XXXXXX");
        char* made = mkdtemp(pattern.data());
        m_Path = made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// Makes files and folders unwritable for this process the way a user would: `chmod a-w` for a
// normal user, and for root, whom modes do not stop, the immutable attribute (`chattr +i`).
// Lifted when it goes (or by Lift). Works() tells whether the paths really refuse writing now;
// where neither way works (a file system without the attribute), Reason() says so for a skip.
class WriteProtection {
public:
    explicit WriteProtection(std::vector<std::filesystem::path> paths) : m_Paths(std::move(paths)) {
        for (const auto& path : m_Paths) {
            if (!Protect(path)) {
                return;
            }
        }
        for (const auto& path : m_Paths) {
            if (IsWritable(path)) {
                m_strReason = path.string() + " stays writable under " + Way();
                return;
            }
        }
        m_bWorks = true;
    }
    ~WriteProtection() { Lift(); }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    bool Works() const { return m_bWorks; }
    const std::string& Reason() const { return m_strReason; }

    void Lift() {
        for (auto it = m_Undo.rbegin(); it != m_Undo.rend(); ++it) {
            if (geteuid() == 0) {
                SetImmutable(it->first, false);
            } else {
                chmod(it->first.c_str(), it->second);
            }
        }
        m_Undo.clear();
    }

private:
    static std::string Way() {
        return geteuid() == 0 ? "chattr +i (running as root)" : "chmod a-w";
    }

    static bool SetImmutable(const std::filesystem::path& path, bool on) {
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }

    bool Protect(const std::filesystem::path& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            m_strReason = path.string() + ": " + std::strerror(errno);
            return false;
        }
        bool ok = geteuid() == 0 ? SetImmutable(path, true)
                                 : chmod(path.c_str(), info.st_mode & ~0222u & 07777u) == 0;
        if (!ok) {
            m_strReason = Way() + " failed on " + path.string() + ": " + std::strerror(errno);
            return false;
        }
        m_Undo.emplace_back(path, info.st_mode & 07777u);
        return true;
    }

    static bool IsWritable(const std::filesystem::path& path) {
        if (std::filesystem::is_directory(path)) {
            const std::filesystem::path probe = path / ".write-probe";
            int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                return false;
            }
            close(fd);
            unlink(probe.c_str());
            return true;
        }
        int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        close(fd);
        return true;
    }

    std::vector<std::filesystem::path> m_Paths;
    std::vector<std::pair<std::filesystem::path, mode_t>> m_Undo;
    bool m_bWorks = false;
    std::string m_strReason;
};
