/*
 * Runs the server executable as a child process and checks it from outside: by exit codes, by
 * lines on its stderr and by real clients that connect to it. ServerProcess spawns the child and
 * keeps the read end of its stderr. Tests that need a server pass port 0, wait for the listening
 * line to learn the real port, and then point clients at it. That line must be read before any
 * client is set up, and reading consumes lines, so later waits see just what came after. The last
 * tests parse server and client settings inside the test process, without a child.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "RoomTestSupport.h"
#include "ServerConfig.h"
#include "platform/core/Log.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// the same environment as the test.
extern char** environ;

using namespace roomtest;
using namespace std::chrono_literals;

namespace {

// The real napoleon-roomserver as a child process with its stderr on a pipe.
class ServerProcess {
public:
    // pipeBytes shrinks the stderr pipe, so that a test that stops reading fills it soon.
    explicit ServerProcess(std::vector<std::string> args, int pipeBytes = 0) {
        // If the pipe cannot be made, m_nPid stays -1 and Running() reports false, which the tests
        // check directly or through a port of 0.
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        // F_SETPIPE_SZ is specific to Linux, and the kernel may round the size up, so a test can
        // count on a small pipe but not on an exact capacity.
        if (pipeBytes > 0) {
            fcntl(fds[0], F_SETPIPE_SZ, pipeBytes);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child the write end becomes stderr and the read end is closed, which leaves the
        // reading to the parent.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (TestsIoUring()) {
            // These go last because a later flag overrides an earlier one, as the repeated
            // --io-uring flags in the settings test show.
            args.insert(args.end(), {"--io-uring", "on"});
        }
        args.insert(args.begin(), NAPOLEON_ROOMSERVER_EXE);
        // The pointers refer to the strings inside args, so args must not change between this loop
        // and the spawn. The program name has to be in place already, as argv[0].
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        // The spawned program finds the end of its arguments by this null pointer.
        argv.push_back(nullptr);
        if (posix_spawn(&m_nPid, NAPOLEON_ROOMSERVER_EXE, &actions, nullptr, argv.data(),
                        environ) != 0) {
            // After a failed spawn the content of m_nPid is unspecified. Setting it back to -1
            // keeps Running() truthful and keeps the destructor from signalling a stray process
            // id.
            m_nPid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end. While it stayed open, read would never
        // report end of file after the child exits, and WaitForLine would run to its time limit
        // instead of giving up at once.
        close(fds[1]);
        m_nFd = fds[0];
    }
    // SIGKILL also ends a child that a test has left stopped by SIGSTOP, and waitpid then reaps it
    // so that no zombie remains. After Terminate the id is -1 and this step is skipped.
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
            // Complete lines are taken from the buffer before more is read, so lines that arrived
            // together with an earlier match are still found by the next call. A partial line
            // stays in the buffer until its newline comes. Lines that do not match are consumed
            // too, so waits must follow the order in which the server logs.
            while ((nl = m_strBuffer.find('\n')) != std::string::npos) {
                m_strLine = m_strBuffer.substr(0, nl);
                m_strBuffer.erase(0, nl + 1);
                m_Lines.push_back(m_strLine);
                std::smatch match;
                // The match holds iterators into the searched string, which is why the line is a
                // member and not a local. A returned match is valid until the next WaitForLine
                // call overwrites m_strLine, so copy out what you need first.
                if (std::regex_search(m_strLine, match, pattern)) {
                    return match;
                }
            }
            pollfd p{m_nFd, POLLIN, 0};
            // The short wait of 20 ms brings control back to the deadline check even when the
            // server logs nothing.
            if (poll(&p, 1, 20) > 0) {
                char chunk[4096];
                const ssize_t n = read(m_nFd, chunk, sizeof chunk);
                // Zero means that the write end is closed, normally because the child has exited.
                // No further line can come, so waiting on would be pointless.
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
        // Needs a running child, because kill and waitpid give an id of -1 a wider meaning than
        // one process. waitpid has no time limit here, so a server that ignored SIGTERM would hang
        // the test.
        kill(m_nPid, SIGTERM);
        int status = 0;
        waitpid(m_nPid, &status, 0);
        // The child is reaped and its id may be reused by the system, so it is forgotten before
        // the destructor could signal it.
        m_nPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Running() const { return m_nPid > 0; }
    void Signal(int signal) { kill(m_nPid, signal); }

    // Starts the server and reads its port from the listening line; 0 when it did not start.
    uint16_t AwaitPort() {
        const auto listening = WaitForLine(std::regex(R"(listening on 127\.0\.0\.1:(\d+))"), 10s);
        // Group 1 holds the digits after the colon. With port 0 the system picks the port, so this
        // line is how a test learns it.
        return listening ? static_cast<uint16_t>(std::stoi((*listening)[1].str())) : 0;
    }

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
    // Greeting the host was logged after the listening line, so it is still unread in the pipe or
    // the buffer at this point.
    EXPECT_TRUE(process.WaitForLine(std::regex("connection 1 greeted"), 5s));

    // An exit code of 0 shows an orderly stop, since death by the signal itself would give -1. The
    // host must then learn the reason from the server, not just notice a lost connection.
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
    for (const char* flag :
         {"--max-queued-bytes", "--write-timeout-ms", "--inbound-bytes-rate", "--memory-budget-mb",
          "--max-connections-per-address", "--max-handshakes-per-address", "--metrics-port"}) {
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
    }
    // 99999 does not fit a 16-bit port. Bad flags give exit code 2, while the descriptor test
    // below expects 1 for a refusal at start-up.
    const int status =
        std::system((std::string(NAPOLEON_ROOMSERVER_EXE) + " --port 99999 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// A thousand connections cannot fit into 200 descriptors, so the server has to refuse before it
// serves. The exec makes the server replace the shell, so the status read at the end is the
// server's own, and 2>&1 is needed because popen hands over stdout alone.
TEST(ServerProgramTest, ADescriptorLimitBelowTheConnectionCapIsRefusedAtStartUp) {
    // ulimit -n sets the hard limit too, so the server cannot raise it.
    const std::string command = "ulimit -n 200 && exec " + std::string(NAPOLEON_ROOMSERVER_EXE) +
                                " --port 0 --max-connections 1000 2>&1";
    FILE* pipe = popen(("sh -c '" + command + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[4096];
    std::size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        out.append(chunk, n);
    }
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("file descriptors"), std::string::npos) << out;
}

TEST(ServerProgramTest, AStalledServerKicksNoHonestClientWhenItResumes) {
    platform::LogCapture quiet;
    // The client sends at half the rate: ten events and ten heartbeats a second against forty.
    ServerProcess process({"--port", "0", "--rate", "40", "--rate-burst", "20",
                           "--client-timeout-ms", "3000", "--max-connections", "100"});
    const uint16_t port = process.AwaitPort();
    ASSERT_NE(port, 0);
    // The stall lasts from about 0.5 s to 5.5 s, longer than the server's own client timeout of 3
    // s. On waking, the server finds some fifty events plus heartbeats queued against a burst of
    // 20, and must treat neither the silence nor the pile as the client's fault.
    auto settings = TestSettings(port);
    settings.m_nTimeoutMs = 20000;  // the client itself waits out the stall
    Bot honest(settings);
    honest.m_Client.Connect("honest");
    ASSERT_TRUE(PumpUntil({&honest}, [&] { return honest.m_Client.IsConnectedAndReady(); }));
    honest.m_Client.CreateRoom("steady");
    ASSERT_TRUE(PumpUntil({&honest}, [&] { return honest.m_Client.InRoom(); }));

    int sent = 0;
    const auto start = std::chrono::steady_clock::now();
    bool stopped = false;
    bool resumed = false;
    // Ends about a second after the resume, or at once if the client is cut off.
    while (std::chrono::steady_clock::now() - start < 6500ms &&
           honest.m_Rec.m_Disconnects.empty()) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (!stopped && elapsed > 500ms) {
            process.Signal(SIGSTOP);
            stopped = true;
        }
        if (!resumed && elapsed > 5500ms) {
            process.Signal(SIGCONT);
            resumed = true;
        }
        honest.m_Client.RaiseEvent(1, Value(int32_t{sent++}));
        PumpFor({&honest}, 100ms);
    }
    // Covers a loop that ended early on a disconnect, with the server still stopped. Sent to a
    // running process, SIGCONT does no harm.
    process.Signal(SIGCONT);
    // The client is alone in the room and gets its own events back, so equal counts mean that none
    // was lost in the stall.
    EXPECT_TRUE(PumpUntil(
        {&honest}, [&] { return honest.m_Rec.m_Events.size() == static_cast<std::size_t>(sent); },
        10s));
    EXPECT_TRUE(honest.m_Rec.m_Disconnects.empty())
        << NameOf(honest.m_Rec.m_Disconnects.empty() ? E_DISCONNECT_CAUSE::NONE
                                                     : honest.m_Rec.m_Disconnects.back());
}

TEST(ServerProgramTest, AStderrPipeNobodyReadsDoesNotStopTheRelay) {
    platform::LogCapture quiet;
    // All passers come from one address, so both per-address limits are set to 0 to keep them from
    // turning the crowd away. The pipe is cut to 4096 bytes so that it fills soon.
    ServerProcess process(
        {"--port", "0", "--client-timeout-ms", "5000", "--max-connections", "500",
         "--max-connections-per-address", "0", "--max-handshakes-per-address", "0"},
        4096);
    const uint16_t port = process.AwaitPort();
    ASSERT_NE(port, 0);
    // From here on nobody reads the server's stderr. Each of these logs a few lines: many
    // times what the pipe holds.
    {
        NetworkContext context(2);
        // Declared after the context, so the connections are destroyed before the context they
        // were opened on.
        std::vector<std::shared_ptr<ClientConnection>> passers;
        for (int i = 0; i < 200; ++i) {
            passers.push_back(ClientConnection::Open(
                context, TestSettings(port),
                platform::wire::Frame{platform::wire::E_OP::HELLO,
                                      {Value(platform::wire::Protocol::VERSION), Value("napoleon"),
                                       Value("1.0"), Value("passer" + std::to_string(i))}},
                {}));
            passers.back()->Send(platform::wire::Frame{platform::wire::E_OP::LEAVE_ROOM, {}});
        }
        // Gives the server time to handle and log the frames before the connections close.
        std::this_thread::sleep_for(500ms);
        for (auto& p : passers) {
            p->Close();
        }
    }
    // With the pipe full, a server that wrote its log directly would block here. Connecting,
    // creating, joining and ten relayed events must all still work. Do not add a WaitForLine call
    // above this, as it would drain the pipe and void the test.
    Bot host(TestSettings(port));
    Bot guest(TestSettings(port));
    host.m_Client.Connect("host");
    guest.m_Client.Connect("guest");
    ASSERT_TRUE(PumpUntil({&host, &guest}, [&] {
        return host.m_Client.IsConnectedAndReady() && guest.m_Client.IsConnectedAndReady();
    }));
    host.m_Client.CreateRoom("relay");
    ASSERT_TRUE(PumpUntil({&host}, [&] { return host.m_Client.InRoom(); }));
    guest.m_Client.JoinRoom("relay");
    ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.m_Client.InRoom(); }));
    for (int i = 0; i < 10; ++i) {
        host.m_Client.RaiseEvent(1, Value(int32_t{i}));
    }
    EXPECT_TRUE(PumpUntil({&host, &guest}, [&] { return guest.m_Rec.m_Events.size() == 10; }));
}

TEST(ServerConfigTest, FileThenFlagsWithValidation) {
    const std::string path = ::testing::TempDir() + "/roomserver.conf";
    {
        // The inner block closes the file, and so flushes it, before the parser opens it. The
        // content mixes spacing styles, a comment line and a trailing comment on purpose.
        std::ofstream file(path);
        file << "# test settings\nport = 9000\nmax-rooms = 10   # few\naddress=0.0.0.0\n";
    }
    auto parsed =
        roomserver::ServerConfigParser::Parse({"--config", path, "--port=9100", "--rate", "5"});
    ASSERT_TRUE(parsed.m_strError.empty()) << parsed.m_strError;
    // The file says 9000 and the flag 9100, and the flag wins. The room limit and the address have
    // no flag here, so they keep the file's values.
    EXPECT_EQ(parsed.m_Config.m_nPort, 9100);
    EXPECT_EQ(parsed.m_Config.m_nMaxRooms, 10u);
    EXPECT_EQ(parsed.m_Config.m_strAddress, "0.0.0.0");
    EXPECT_DOUBLE_EQ(parsed.m_Config.m_fRateMessagesPerSecond, 5.0);
    EXPECT_FALSE(parsed.m_Config.UsesTls());

    const roomserver::ServerConfig defaults;
    EXPECT_EQ(defaults.m_strAddress, "127.0.0.1");
    EXPECT_EQ(defaults.m_nPort, 7350);

    // Naming the type of the first element lets the compiler deduce the list, so the others can be
    // bare braces. The cases cover values out of range, values of the wrong kind, an empty value,
    // a missing value, an unknown name, a stray word and an unreadable file.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--port", "70000"},
                                                {"--metrics-port", "on"},
                                                {"--max-queued-bytes", "10"},
                                                {"--memory-budget-mb", "0"},
                                                {"--no-such-setting", "1"},
                                                {"--max-rooms", "-1"},
                                                {"--rate", "abc"},
                                                {"--io-uring", "maybe"},
                                                {"--io-uring", ""},
                                                {"--port"},
                                                {"stray"},
                                                {"--config", "/nonexistent/file"}}) {
        EXPECT_FALSE(roomserver::ServerConfigParser::Parse(bad).m_strError.empty()) << bad[0];
    }
    EXPECT_TRUE(roomserver::ServerConfigParser::Parse({"--help"}).m_bHelp);

    // The budgets and caps: defaults on, metrics off; each can be set.
    EXPECT_FALSE(defaults.m_MetricsPort.has_value());
    EXPECT_GT(defaults.m_nMaxConnectionsPerAddress, 0u);
    EXPECT_GT(defaults.m_nMaxHandshakesPerAddress, 0u);
    const auto budgets = roomserver::ServerConfigParser::Parse(
        {"--metrics-port", "9101", "--memory-budget-mb", "512", "--max-queued-bytes", "1048576",
         "--write-timeout-ms", "2500", "--max-connections-per-address", "0", "--inbound-bytes-rate",
         "1000"});
    ASSERT_TRUE(budgets.m_strError.empty()) << budgets.m_strError;
    EXPECT_EQ(budgets.m_Config.m_MetricsPort, std::optional<uint16_t>(9101));
    EXPECT_EQ(budgets.m_Config.m_nMemoryBudgetMb, 512u);
    EXPECT_EQ(budgets.m_Config.m_nMaxQueuedBytes, 1048576u);
    EXPECT_EQ(budgets.m_Config.m_nWriteTimeoutMs, 2500u);
    EXPECT_EQ(budgets.m_Config.m_nMaxConnectionsPerAddress, 0u);
    EXPECT_DOUBLE_EQ(budgets.m_Config.m_fInboundBytesPerSecond, 1000.0);
    EXPECT_FALSE(
        roomserver::ServerConfigParser::Parse({"--metrics-port", "9101", "--metrics-port", "off"})
            .m_Config.m_MetricsPort.has_value());

    // The io_uring layer: off unless asked for, in any of the usual spellings.
    EXPECT_FALSE(defaults.m_bIoUring);
    for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{{"on", true},
                                                                             {"yes", true},
                                                                             {"true", true},
                                                                             {"1", true},
                                                                             {"off", false},
                                                                             {"no", false},
                                                                             {"false", false},
                                                                             {"0", false}}) {
        // Starts from on, so that an off spelling has to change the setting and cannot pass by
        // leaving the default in place.
        const auto parsed =
            roomserver::ServerConfigParser::Parse({"--io-uring", "on", "--io-uring", value});
        ASSERT_TRUE(parsed.m_strError.empty()) << value;
        EXPECT_EQ(parsed.m_Config.m_bIoUring, on) << value;
    }
}

// TLS files handed over by systemd's LoadCredential= are named relative to the directory it
// gives; a name that could leave that directory, or no directory at all, is refused.
TEST(ServerConfigTest, TlsFilesFromTheCredentialsDirectory) {
    const char* old = std::getenv("CREDENTIALS_DIRECTORY");
    // Copied at once, because the setenv and unsetenv calls below may invalidate the pointer from
    // getenv. The pointer itself is used later just to tell an unset variable from an empty one.
    const std::string saved = old != nullptr ? old : "";
    unsetenv("CREDENTIALS_DIRECTORY");
    EXPECT_FALSE(
        roomserver::ServerConfigParser::Parse({"--tls-key", "credential:key"}).m_strError.empty());

    setenv("CREDENTIALS_DIRECTORY", "/run/credentials/napoleon-roomserver.service", 1);
    const auto parsed = roomserver::ServerConfigParser::Parse(
        {"--tls-certificate", "credential:cert.pem", "--tls-key", "/etc/napoleon/key.pem"});
    ASSERT_TRUE(parsed.m_strError.empty()) << parsed.m_strError;
    EXPECT_EQ(parsed.m_Config.m_strTlsCertificate,
              "/run/credentials/napoleon-roomserver.service/cert.pem");
    EXPECT_EQ(parsed.m_Config.m_strTlsKey, "/etc/napoleon/key.pem");
    // An empty name, the two dot names and anything with a slash are refused. The error has to
    // name the variable, and no half-built path may remain in the settings.
    for (const char* bad :
         {"credential:", "credential:..", "credential:.", "credential:../key", "credential:a/b"}) {
        const auto refused = roomserver::ServerConfigParser::Parse({"--tls-key", bad});
        EXPECT_NE(refused.m_strError.find("CREDENTIALS_DIRECTORY"), std::string::npos) << bad;
        EXPECT_TRUE(refused.m_Config.m_strTlsKey.empty()) << bad;
    }
    setenv("CREDENTIALS_DIRECTORY", "relative/dir", 1);
    EXPECT_FALSE(
        roomserver::ServerConfigParser::Parse({"--tls-key", "credential:key"}).m_strError.empty());
    // The environment belongs to the whole process, so it is put back for the tests that run after
    // this one.
    if (old != nullptr) {
        setenv("CREDENTIALS_DIRECTORY", saved.c_str(), 1);
    } else {
        unsetenv("CREDENTIALS_DIRECTORY");
    }
}

TEST(RoomSettingsTest, FileOverridesDefaultsAndSkipsBadLines) {
    const std::string path = ::testing::TempDir() + "/room.conf";
    {
        std::ofstream file(path);
        // The second port line is no number, so the 443 read before it must survive, and the
        // unknown key is passed over. Peer verification is not mentioned and stays on.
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
