// Headless online runs of the real program against the real room server, each device a process
// of its own with its own folders.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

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
uint16_t UnusedPort() {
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
    // The autoplay table plays far faster than people: more messages per second than the
    // default limit allows a device.
    Server()
        : m_Process(NAPOLEON_ROOMSERVER_EXE,
                    {"--port", "0", "--rate", "5000", "--rate-burst", "10000"}) {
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

class OnlineAutoplayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(m_Server.Port(), 0) << m_Server.Output(); }
    std::vector<std::string> Online(const std::string& role, const std::string& room,
                                    int players = 2) {
        return {"--online", "--server",  m_Server.Address(),      role,
                room,       "--players", std::to_string(players), "--matches",
                "1"};
    }
    Server m_Server;
};

// The lines of a record file with the device's own seat taken out of each.
std::vector<std::string> LinesWithoutMySeat(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    const std::regex mySeat(R"("mySeat":\d+,?)");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::regex_replace(line, mySeat, ""));
    }
    return lines;
}

int MySeat(const std::string& line) {
    std::smatch match;
    return std::regex_search(line, match, std::regex(R"("mySeat":(\d+))")) ? std::stoi(match[1])
                                                                           : -1;
}

struct MatchCase {
    const char* name;
    int players;
    int matches;                            // each in a room of its own, one after the other
    std::vector<std::string> creatorRules;  // --rule values of the creator
    const char* rulesInRecord;              // a piece of every record line
};

class OnlineMatchTest : public OnlineAutoplayTest,
                        public ::testing::WithParamInterface<MatchCase> {};

// Every device plays the same match: the same lines, each device at a seat of its own, the
// room's rules those of the creator, and each device's statistics count the match once.
TEST_P(OnlineMatchTest, EveryDeviceRecordsTheSameMatch) {
    const MatchCase& c = GetParam();
    const std::string room = std::string("卓") + c.name;
    auto args = [&](bool creator, const std::filesystem::path& record) {
        std::vector<std::string> a = {"--online",
                                      "--server",
                                      m_Server.Address(),
                                      creator ? "--create" : "--join",
                                      room,
                                      "--players",
                                      std::to_string(c.players),
                                      "--matches",
                                      std::to_string(c.matches),
                                      "--seed",
                                      "11",
                                      "--record",
                                      record.string()};
        if (creator) {
            for (const std::string& rule : c.creatorRules) {
                a.insert(a.end(), {"--rule", rule});
            }
        }
        return a;
    };
    std::vector<std::unique_ptr<Device>> devices;
    TempDir records;  // every device's record file, side by side
    for (int i = 0; i < c.players; ++i) {
        const auto record = records.Path() / ("device" + std::to_string(i) + ".jsonl");
        devices.push_back(std::make_unique<Device>(args(i == 0, record)));
        if (i == 0) {
            ASSERT_TRUE(devices[0]->Process().WaitFor(std::regex("online: in room"), START_LIMIT))
                << devices[0]->Process().Output();
        }
    }
    const std::string played = "matches played: " + std::to_string(c.matches) + "\n";
    const std::string counted = "statistics: " + std::to_string(c.matches) + " matches\n";
    for (const auto& device : devices) {
        EXPECT_EQ(device->Process().WaitExit(MATCH_LIMIT), 0) << device->Process().Output();
        EXPECT_NE(device->Process().Out().find(played), std::string::npos)
            << device->Process().Output();
        EXPECT_NE(device->Process().Out().find(counted), std::string::npos)
            << device->Process().Output();
    }
    const std::vector<std::string> first = LinesWithoutMySeat(records.Path() / "device0.jsonl");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.back().find("\"redeal\":false"), std::string::npos) << first.back();
    const auto finished = std::count_if(first.begin(), first.end(), [](const std::string& line) {
        return line.find("\"redeal\":false") != std::string::npos;
    });
    EXPECT_EQ(finished, c.matches);
    for (const std::string& line : first) {
        EXPECT_NE(line.find(c.rulesInRecord), std::string::npos) << line;
    }
    std::map<int, int> seats;
    for (int i = 0; i < c.players; ++i) {
        const auto path = records.Path() / ("device" + std::to_string(i) + ".jsonl");
        EXPECT_EQ(LinesWithoutMySeat(path), first) << "device " << i;
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
        ++seats[MySeat(line)];
    }
    EXPECT_EQ(seats.size(), static_cast<std::size_t>(c.players));
}

struct FaultCase {
    const char* name;
    int players;
    int victim;  // the device switched off in the middle of the match (0: the creator)
};

class OnlineFaultTest : public OnlineAutoplayTest,
                        public ::testing::WithParamInterface<FaultCase> {};

// A device switched off in the middle of a match: the others play the match to its end (the
// master client, a new one if the creator went, plays the seat that was left) and record the
// same lines.
TEST_P(OnlineFaultTest, TheOthersFinishTheMatchWithTheSameRecord) {
    const FaultCase& c = GetParam();
    const std::string room = std::string("故障") + c.name;
    TempDir records;
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < c.players; ++i) {
        const auto record = records.Path() / ("device" + std::to_string(i) + ".jsonl");
        std::vector<std::string> args = {"--online",
                                         "--server",
                                         m_Server.Address(),
                                         i == 0 ? "--create" : "--join",
                                         room,
                                         "--players",
                                         std::to_string(c.players),
                                         "--matches",
                                         "1",
                                         "--seed",
                                         "5",
                                         "--record",
                                         record.string()};
        // The victim's own log says how far its table has gone.
        devices.push_back(std::make_unique<Device>(
            args, i == c.victim ? std::vector<std::string>{"NAPOLEON_AUTOPLAY_LOG=1"}
                                : std::vector<std::string>{}));
        if (i == 0) {
            ASSERT_TRUE(devices[0]->Process().WaitFor(std::regex("online: in room"), START_LIMIT))
                << devices[0]->Process().Output();
        }
    }
    Child& victim = devices[static_cast<std::size_t>(c.victim)]->Process();
    ASSERT_TRUE(victim.WaitFor(std::regex("3トリックの開始"), MATCH_LIMIT)) << victim.Output();
    victim.Kill();
    std::vector<std::vector<std::string>> lines;
    for (int i = 0; i < c.players; ++i) {
        if (i == c.victim) {
            continue;
        }
        Child& process = devices[static_cast<std::size_t>(i)]->Process();
        EXPECT_EQ(process.WaitExit(MATCH_LIMIT), 0) << process.Output();
        EXPECT_NE(process.Out().find("matches played: 1\n"), std::string::npos) << process.Output();
        lines.push_back(
            LinesWithoutMySeat(records.Path() / ("device" + std::to_string(i) + ".jsonl")));
    }
    ASSERT_FALSE(lines.front().empty());
    EXPECT_NE(lines.front().back().find("\"redeal\":false"), std::string::npos);
    for (const auto& other : lines) {
        EXPECT_EQ(other, lines.front());
    }
}

// Somebody who comes to the room once its match is on does not get in, and the match goes on.
TEST_F(OnlineAutoplayTest, ALateJoinerDoesNotGetInAndTheMatchGoesOn) {
    TempDir records;
    auto args = [&](bool creator, int i) {
        return std::vector<std::string>{
            "--online",
            "--server",
            m_Server.Address(),
            creator ? "--create" : "--join",
            "遅刻",
            "--players",
            "2",
            "--matches",
            "1",
            "--seed",
            "3",
            "--record",
            (records.Path() / ("device" + std::to_string(i) + ".jsonl")).string()};
    };
    Device creator(args(true, 0), {"NAPOLEON_AUTOPLAY_LOG=1"});
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("online: in room"), START_LIMIT))
        << creator.Process().Output();
    Device joiner(args(false, 1));
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("2トリックの開始"), MATCH_LIMIT))
        << creator.Process().Output();
    Device late(args(false, 2));
    EXPECT_EQ(late.Process().WaitExit(MATCH_LIMIT), 1) << late.Process().Output();
    // The room is closed and left out of the lobby's list once its match is on.
    EXPECT_NE(late.Process().Err().find("napoleon: no room named \"遅刻\""), std::string::npos)
        << late.Process().Output();
    for (Device* device : {&creator, &joiner}) {
        EXPECT_EQ(device->Process().WaitExit(MATCH_LIMIT), 0) << device->Process().Output();
    }
    const auto first = LinesWithoutMySeat(records.Path() / "device0.jsonl");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(LinesWithoutMySeat(records.Path() / "device1.jsonl"), first);
    EXPECT_TRUE(LinesWithoutMySeat(records.Path() / "device2.jsonl").empty());
}

// Everybody passes under Reset: the room deals again and the new deal reaches every device.
// Seed 2's first deal of a room of two is one that every seat passes.
TEST_F(OnlineAutoplayTest, EverybodyPassingDealsAgainOnEveryDevice) {
    TempDir records;
    auto args = [&](bool creator, int i) {
        return std::vector<std::string>{
            "--online",
            "--server",
            m_Server.Address(),
            creator ? "--create" : "--join",
            "配り直し",
            "--players",
            "2",
            "--matches",
            "1",
            "--seed",
            "2",
            "--record",
            (records.Path() / ("device" + std::to_string(i) + ".jsonl")).string()};
    };
    Device creator(args(true, 0));
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("online: in room"), START_LIMIT))
        << creator.Process().Output();
    Device joiner(args(false, 1));
    for (Device* device : {&creator, &joiner}) {
        EXPECT_EQ(device->Process().WaitExit(MATCH_LIMIT), 0) << device->Process().Output();
        EXPECT_NE(device->Process().Out().find("re-deals: 1\n"), std::string::npos)
            << device->Process().Output();
    }
    const auto first = LinesWithoutMySeat(records.Path() / "device0.jsonl");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(LinesWithoutMySeat(records.Path() / "device1.jsonl"), first);
    EXPECT_NE(first[0].find("\"redeal\":true"), std::string::npos) << first[0];
    EXPECT_NE(first[1].find("\"redeal\":false"), std::string::npos) << first[1];
    const std::regex deck(R"("deck":\[[0-9,]*\])");
    std::smatch deck0;
    std::smatch deck1;
    ASSERT_TRUE(std::regex_search(first[0], deck0, deck));
    ASSERT_TRUE(std::regex_search(first[1], deck1, deck));
    EXPECT_NE(deck0.str(), deck1.str());
}

INSTANTIATE_TEST_SUITE_P(Killed, OnlineFaultTest,
                         ::testing::Values(FaultCase{"Member", 3, 2}, FaultCase{"Master", 3, 0},
                                           FaultCase{"OnlyOther", 2, 1}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    RoomsOf, OnlineMatchTest,
    ::testing::Values(
        MatchCase{"TwoTwice", 2, 2, {}, R"("rules":{"least":13,)"},
        MatchCase{"Three", 3, 1, {}, R"("rules":{"least":13,)"},
        MatchCase{"Five", 5, 1, {}, R"("rules":{"least":13,)"},
        MatchCase{
            "HouseRules",
            3,
            1,
            {"least=12", "useJoker=false", "allPass=FirstMust", "same2=NONE"},
            R"("rules":{"least":12,"yoromeki":false,"useJoker":false,"requireJoker":false,"same2":"NONE","allPass":"FirstMust",)"}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(OnlineAutoplayOptionsTest, BadOnlineOptionsAreRefusedWithTheUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--online", "--create", "a", "--matches", "1"},
        {"--online", "--server"},
        {"--online", "--server", "127.0.0.1", "--create", "a"},
        {"--online", "--server", "127.0.0.1:70000", "--create", "a"},
        {"--online", "--server", "127.0.0.1:7350", "--create", "a", "--join", "a"},
        {"--online", "--server", "127.0.0.1:7350", "--join", "a", "--players", "6"},
        {"--online", "--server", "127.0.0.1:7350", "--join", "a", "--players", "1"},
        {"--server", "127.0.0.1:7350", "--join", "a"},
    };
    for (const auto& args : bad) {
        Device device(args);
        Child& process = device.Process();
        ASSERT_TRUE(process.Started());
        EXPECT_EQ(process.WaitExit(RUN_LIMIT), 2) << process.Output();
        EXPECT_NE(process.Err().find("usage: napoleon"), std::string::npos) << process.Output();
    }
}

TEST(OnlineAutoplayOptionsTest, AServerThatCannotBeReachedEndsTheRunWithItsCause) {
    const std::string server = "127.0.0.1:" + std::to_string(UnusedPort());
    Device device({"--online", "--server", server, "--join", "room", "--matches", "1"});
    Child& process = device.Process();
    EXPECT_EQ(process.WaitExit(RUN_LIMIT), 1) << process.Output();
    EXPECT_NE(process.Err().find("napoleon: cannot reach the room server at " + server),
              std::string::npos)
        << process.Output();
}

TEST_F(OnlineAutoplayTest, ARoomThatIsNotThereEndsTheRunWithItsCause) {
    Device device(Online("--join", "nowhere"));
    Child& process = device.Process();
    EXPECT_EQ(process.WaitExit(RUN_LIMIT), 1) << process.Output();
    EXPECT_NE(process.Out().find("online: connected to " + m_Server.Address()), std::string::npos)
        << process.Output();
    EXPECT_NE(process.Err().find("napoleon: no room named \"nowhere\" on the room server at " +
                                 m_Server.Address()),
              std::string::npos)
        << process.Output();
}

// The creator's room is found by name and joined; each device counts the people in it.
TEST_F(OnlineAutoplayTest, DevicesMeetInTheCreatorsRoom) {
    Device creator(Online("--create", "テーブル 1", 3));
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("online: 1 of 3 in the room"), START_LIMIT))
        << creator.Process().Output();
    Device first(Online("--join", "テーブル 1", 3));
    Device second(Online("--join", "テーブル 1", 3));
    for (Device* device : {&first, &second}) {
        EXPECT_TRUE(
            device->Process().WaitFor(std::regex("online: in room テーブル 1"), START_LIMIT))
            << device->Process().Output();
    }
    for (Device* device : {&creator, &first, &second}) {
        EXPECT_TRUE(
            device->Process().WaitFor(std::regex("online: 3 of 3 in the room"), START_LIMIT))
            << device->Process().Output();
    }
    // A second room of the same name is refused by the service, and the run says so.
    Device twin(Online("--create", "テーブル 1"));
    EXPECT_EQ(twin.Process().WaitExit(RUN_LIMIT), 1) << twin.Process().Output();
    EXPECT_NE(twin.Process().Err().find("refused to create the room \"テーブル 1\""),
              std::string::npos)
        << twin.Process().Output();
}

}  // namespace
