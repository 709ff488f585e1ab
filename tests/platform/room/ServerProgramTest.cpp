#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "RoomTestSupport.h"
#include "ServerConfig.h"
#include "platform/core/Log.h"

extern char** environ;

using namespace roomtest;
using namespace std::chrono_literals;

namespace {

// The real napoleon-roomserver as a child process with its stderr on a pipe.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        args.insert(args.begin(), NAPOLEON_ROOMSERVER_EXE);
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_nPid, NAPOLEON_ROOMSERVER_EXE, &actions, nullptr, argv.data(),
                        environ) != 0) {
            m_nPid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_nFd = fds[0];
    }
    ~ServerProcess() {
        if (m_nPid > 0) {
            kill(m_nPid, SIGKILL);
            waitpid(m_nPid, nullptr, 0);
        }
        if (m_nFd >= 0) {
            close(m_nFd);
        }
    }

    // Reads stderr until a line matches or the time is up; returns the match.
    std::optional<std::smatch> WaitForLine(const std::regex& pattern,
                                           std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::size_t nl;
            while ((nl = m_strBuffer.find('\n')) != std::string::npos) {
                m_strLine = m_strBuffer.substr(0, nl);
                m_strBuffer.erase(0, nl + 1);
                m_Lines.push_back(m_strLine);
                std::smatch match;
                if (std::regex_search(m_strLine, match, pattern)) {
                    return match;
                }
            }
            pollfd p{m_nFd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char chunk[4096];
                const ssize_t n = read(m_nFd, chunk, sizeof chunk);
                if (n <= 0) {
                    return std::nullopt;
                }
                m_strBuffer.append(chunk, static_cast<std::size_t>(n));
            }
        }
        return std::nullopt;
    }

    // Exit code after SIGTERM, or -1.
    int Terminate() {
        kill(m_nPid, SIGTERM);
        int status = 0;
        waitpid(m_nPid, &status, 0);
        m_nPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Running() const { return m_nPid > 0; }

private:
    pid_t m_nPid = -1;
    int m_nFd = -1;
    std::string m_strBuffer;
    std::string m_strLine;
    std::vector<std::string> m_Lines;
};

TEST(ServerProgramTest, RealExecutableServesAndStopsCleanlyOnSigterm) {
    platform::LogCapture quiet;
    ServerProcess process({"--port", "0", "--client-timeout-ms", "3000"});
    ASSERT_TRUE(process.Running());
    const auto listening =
        process.WaitForLine(std::regex(R"(listening on 127\.0\.0\.1:(\d+))"), 10s);
    ASSERT_TRUE(listening);
    const auto port = static_cast<uint16_t>(std::stoi((*listening)[1].str()));

    Bot host(TestSettings(port));
    host.m_Client.Connect("host");
    ASSERT_TRUE(PumpUntil({&host}, [&] { return host.m_Client.IsConnectedAndReady(); }));
    host.m_Client.CreateRoom("");
    ASSERT_TRUE(PumpUntil({&host}, [&] { return host.m_Client.InRoom(); }));
    EXPECT_TRUE(process.WaitForLine(std::regex("connection 1 greeted"), 5s));

    EXPECT_EQ(process.Terminate(), 0);
    ASSERT_TRUE(PumpUntil({&host}, [&] { return !host.m_Rec.m_Disconnects.empty(); }));
    EXPECT_EQ(host.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::SERVER_SHUTDOWN);
}

TEST(ServerProgramTest, HelpListsTheSettingsAndBadFlagsFail) {
    std::string out;
    {
        FILE* pipe = popen((std::string(NAPOLEON_ROOMSERVER_EXE) + " --help").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char chunk[4096];
        std::size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
            out.append(chunk, n);
        }
        EXPECT_EQ(pclose(pipe), 0);
    }
    for (const char* flag : {"--address", "--port", "--max-rooms", "--max-connections", "--rate",
                             "--tls-certificate", "--tls-key", "--client-timeout-ms", "--config"}) {
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
    }
    const int status =
        std::system((std::string(NAPOLEON_ROOMSERVER_EXE) + " --port 99999 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(ServerConfigTest, FileThenFlagsWithValidation) {
    const std::string path = ::testing::TempDir() + "/roomserver.conf";
    {
        std::ofstream file(path);
        file << "# test settings\nport = 9000\nmax-rooms = 10   # few\naddress=0.0.0.0\n";
    }
    auto parsed =
        roomserver::ServerConfigParser::Parse({"--config", path, "--port=9100", "--rate", "5"});
    ASSERT_TRUE(parsed.m_strError.empty()) << parsed.m_strError;
    EXPECT_EQ(parsed.m_Config.m_nPort, 9100);
    EXPECT_EQ(parsed.m_Config.m_nMaxRooms, 10u);
    EXPECT_EQ(parsed.m_Config.m_strAddress, "0.0.0.0");
    EXPECT_DOUBLE_EQ(parsed.m_Config.m_fRateMessagesPerSecond, 5.0);
    EXPECT_FALSE(parsed.m_Config.UsesTls());

    const roomserver::ServerConfig defaults;
    EXPECT_EQ(defaults.m_strAddress, "127.0.0.1");
    EXPECT_EQ(defaults.m_nPort, 7350);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--port", "70000"},
                                                {"--no-such-setting", "1"},
                                                {"--max-rooms", "-1"},
                                                {"--rate", "abc"},
                                                {"--port"},
                                                {"stray"},
                                                {"--config", "/nonexistent/file"}}) {
        EXPECT_FALSE(roomserver::ServerConfigParser::Parse(bad).m_strError.empty()) << bad[0];
    }
    EXPECT_TRUE(roomserver::ServerConfigParser::Parse({"--help"}).m_bHelp);
}

TEST(RoomSettingsTest, FileOverridesDefaultsAndSkipsBadLines) {
    const std::string path = ::testing::TempDir() + "/room.conf";
    {
        std::ofstream file(path);
        file << "host = rooms.example\nport = 443\ntls = true\nport = lots\nbogus = 1\n";
    }
    platform::LogCapture capture;
    const RoomSettings s = RoomSettings::Load(path);
    EXPECT_EQ(s.m_strHost, "rooms.example");
    EXPECT_EQ(s.m_nPort, 443);
    EXPECT_TRUE(s.m_bUseTls);
    EXPECT_TRUE(s.m_bVerifyPeer);
    const RoomSettings missing = RoomSettings::Load("/nonexistent/room.conf");
    EXPECT_EQ(missing.m_strHost, "127.0.0.1");
    EXPECT_EQ(missing.m_nPort, 7350);
}

}  // namespace
