#pragma once

// The pieces of the multi-process online tests: the room server and the game program run as
// child processes, each device with folders of its own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace onlinetest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: the sanitizer build runs the programs several times slower on a loaded machine.
constexpr auto START_LIMIT = 30s;
constexpr auto RUN_LIMIT = 60s;
constexpr auto MATCH_LIMIT = 240s;

// A child process with its stdout and stderr read into memory. It is killed (by its pid) when
// the test is done with it and still running.
class Child {
public:
    Child(const std::string& exe, const std::vector<std::string>& args,
          const std::vector<std::string>& env = {}) {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0) {
            return;
        }
        std::vector<std::string> argStrings = {exe};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<std::string> envStrings = env;
        for (char** e = environ; *e != nullptr; ++e) {
            envStrings.emplace_back(*e);
        }
        m_nPid = fork();
        if (m_nPid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(out[0]);
            close(err[0]);
            std::vector<char*> argv;
            for (auto& a : argStrings) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (auto& e : envStrings) {
                envp.push_back(e.data());
            }
            envp.push_back(nullptr);
            execve(exe.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        m_nOut = out[0];
        m_nErr = err[0];
        fcntl(m_nOut, F_SETFL, O_NONBLOCK);
        fcntl(m_nErr, F_SETFL, O_NONBLOCK);
    }
    ~Child() {
        if (m_nPid > 0 && !m_nExit) {
            kill(m_nPid, SIGKILL);
            waitpid(m_nPid, nullptr, 0);
        }
        for (int fd : {m_nOut, m_nErr}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_nPid > 0; }
    // Ends the program at once, as a device that is switched off.
    void Kill() {
        if (m_nPid > 0 && !m_nExit) {
            kill(m_nPid, SIGKILL);
            waitpid(m_nPid, nullptr, 0);
            m_nExit = 128 + SIGKILL;
        }
    }
    const std::string& Out() const { return m_strOut; }
    const std::string& Err() const { return m_strErr; }
    std::string Output() const { return "stdout:\n" + m_strOut + "stderr:\n" + m_strErr; }

    // Reads until the output (stdout or stderr) matches or the time is up.
    std::optional<std::smatch> WaitFor(const std::regex& pattern, Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            for (const std::string* text : {&m_strOut, &m_strErr}) {
                std::smatch match;
                if (std::regex_search(*text, match, pattern)) {
                    return match;
                }
            }
            if (Clock::now() >= deadline || !Read(20ms)) {
                return std::nullopt;
            }
        }
    }
    // The exit code once the program has ended by itself; none when it is still running.
    std::optional<int> WaitExit(Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (!m_nExit) {
            Read(20ms);
            int status = 0;
            if (waitpid(m_nPid, &status, WNOHANG) == m_nPid) {
                m_nExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                while (Read(0ms)) {
                }
            } else if (Clock::now() >= deadline) {
                break;
            }
        }
        return m_nExit;
    }

private:
    // One wait for output; false when both pipes are closed.
    bool Read(std::chrono::milliseconds wait) {
        pollfd fds[2] = {{m_nOut, POLLIN, 0}, {m_nErr, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(wait.count())) <= 0) {
            return !(m_bOutClosed && m_bErrClosed);
        }
        ReadFrom(m_nOut, m_strOut, m_bOutClosed);
        ReadFrom(m_nErr, m_strErr, m_bErrClosed);
        return !(m_bOutClosed && m_bErrClosed);
    }
    static void ReadFrom(int fd, std::string& text, bool& closed) {
        char chunk[4096];
        for (;;) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n > 0) {
                text.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                closed = true;
            }
            return;
        }
    }

    pid_t m_nPid = -1;
    int m_nOut = -1;
    int m_nErr = -1;
    bool m_bOutClosed = false;
    bool m_bErrClosed = false;
    std::string m_strOut;
    std::string m_strErr;
    std::optional<int> m_nExit;
};

// A folder of the test's own, removed at the end.
class TempDir {
public:
    TempDir() {
        std::string dir =
            (std::filesystem::temp_directory_path() / "napoleon-online-XXXXXX").string();
        if (mkdtemp(dir.data()) != nullptr) {
            m_Path = dir;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// A loopback port nobody listens on (bound once to let the system choose, then closed).
inline uint16_t UnusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// The real room server on a port of its own choosing.
class Server {
public:
    // The autoplay table plays far faster than people: its master client sends up to about
    // 480 messages in a second (measured), more than the default limit of 100 allows a
    // device. Twice that is allowed here, so a table that starts sending more still fails.
    Server()
        : m_Process(NAPOLEON_ROOMSERVER_EXE,
                    {"--port", "0", "--rate", "1000", "--rate-burst", "1000"}) {
        const auto listening =
            m_Process.WaitFor(std::regex(R"(listening on 127\.0\.0\.1:(\d+))"), START_LIMIT);
        if (listening) {
            m_nPort = static_cast<uint16_t>(std::stoi((*listening)[1].str()));
        }
    }
    uint16_t Port() const { return m_nPort; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_nPort); }
    std::string Output() const { return m_Process.Output(); }

private:
    Child m_Process;
    uint16_t m_nPort = 0;
};

// One device: the game program with its own config, data and state folders.
class Device {
public:
    explicit Device(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
        : m_Process(NAPOLEON_EXE, WithHeadless(args), Environment(m_Home.Path(), env)) {}
    Child& Process() { return m_Process; }

private:
    static std::vector<std::string> WithHeadless(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--headless", "--autoplay"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    static std::vector<std::string> Environment(const std::filesystem::path& home,
                                                std::vector<std::string> env) {
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
            env.push_back(std::string(name) + "=" + home.string());
        }
        return env;
    }

    TempDir m_Home;  // made before the process starts
    Child m_Process;
};

// The lines of a record file with the device's own seat taken out of each.
inline std::vector<std::string> LinesWithoutMySeat(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    const std::regex mySeat(R"("mySeat":\d+,?)");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::regex_replace(line, mySeat, ""));
    }
    return lines;
}

inline int MySeat(const std::string& line) {
    std::smatch match;
    return std::regex_search(line, match, std::regex(R"("mySeat":(\d+))")) ? std::stoi(match[1])
                                                                           : -1;
}

}  // namespace onlinetest
