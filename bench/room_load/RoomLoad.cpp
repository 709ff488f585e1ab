// Load generator for the room server: R rooms of 5 bot clients, each room doing what a match
// does (room-property updates from the master client, remote calls from the others, about
// 25 in all per second and room), reporting relay latency and the server's CPU and memory.
//
//   napoleon-room-load [--rooms R] [--seconds S] [--rate PER_ROOM] [--threads T]
//                      [--net-threads N]
//                      [--server-threads N]
//                      [--server-exe PATH | --in-process] [--server-io-uring]
//                      [--server-cpus LIST] [--client-cpus LIST]
//                      [--hostile N] [--lobby-loops N] [--report-seconds S]
//                      [--find-max [--step N] [--find-limit N]]
//
// --server-io-uring turns the server's io-uring setting on (its sockets on io_uring).
//
// LIST is a CPU list such as "0-4" or "0,2,4-6". Pinning the server and the bots to separate
// CPUs keeps them from stealing each other's time slices, as if the bots ran on another host.
//
// The soak: --hostile N adds N hostile clients of each kind (malformed frames, frame floods,
// ping floods, lobby loops, members that never read; see Hostile.h) beside the bots, and
// --report-seconds S prints the relay latency and the server's memory for every S seconds.
// --lobby-loops N adds N clients that only join and leave the lobby, within their frame rate.
//
// The benchmark: --find-max steps the number of rooms from --rooms by --step (250) up to
// --find-limit (10000), two runs of S seconds per step, each with a fresh server, and prints
// the largest count at which p99 stayed under 10 ms with no client failure in both runs, and
// the rooms per server core (the CPUs of --server-cpus).
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "FindMax.h"
#include "Hostile.h"
#include "RoomServer.h"
#include "platform/core/Log.h"
#include "platform/room/RoomClient.h"

// Measures relay latency by sending the time inside the messages: a bot packs a steady-clock stamp
// into a room property or a call argument, and the callback of the bot that receives it subtracts
// it from the current time. main starts the server, deals the rooms out to shards and runs SetUp,
// then Drive, on one thread per shard. Network threads reach a shard through its mutex-guarded
// ready list, while samples and counters stay unlocked and are merged after the threads are
// joined. The order is fixed: server, set-up, hostile clients, warm-up, measurement, then teardown
// from the bots back to the server.
extern char** environ;

namespace {

using namespace platform::room;
using Clock = std::chrono::steady_clock;
using platform::wire::Bytes;
using platform::wire::CustomValue;

// Defaults for the flags that Parse reads. Parse rejects zero and negative numbers, so the thread
// count can serve as a divisor and the rate gives a finite period; a zero in the hostile,
// lobby-loop or report fields means the flag was not given.
struct Options {
    int m_nRooms = 20;
    double m_fSeconds = 10;
    double m_fRatePerRoom = 25;
    int m_nThreads = 4;  // dispatching threads, each driving its share of the rooms
    // The bots' network threads read ten thousand sockets: they need more than the dispatchers.
    int m_nNetThreads = 8;
    int m_nServerThreads = 7;
    // Starts as the path built into the program, if there is one, and --server-exe replaces it. If
    // it is empty or cannot be executed, Parse switches to the in-process server.
    std::string m_strServerExe;
    bool m_bInProcess = false;
    bool m_bIoUring = false;
    std::string m_strServerCpus;
    std::string m_strClientCpus;
    int m_nHostile = 0;           // hostile clients of each kind
    int m_nLobbyLoops = 0;        // and this many more lobby loops
    double m_fReportSeconds = 0;  // windows of the report; 0: one figure for the whole run
    bool m_bFindMax = false;
    int m_nStep = 250;
    int m_nFindLimit = 10000;
};

// "0-4,7" -> {0,1,2,3,4,7}; none for a malformed list.
std::optional<cpu_set_t> ParseCpuList(const std::string& text) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // find returns npos for the last item, and min turns that into the end of the text, so the
        // last item needs no comma after it.
        const std::size_t end = std::min(text.find(',', pos), text.size());
        const std::string item = text.substr(pos, end - pos);
        const std::size_t dash = item.find('-');
        char* rest = nullptr;
        const long first = std::strtol(item.c_str(), &rest, 10);
        long last = first;
        // For "0-4" the first strtol stops at the dash and this second one reads 4, leaving rest
        // at the end of the item. A single "7" skips this branch and keeps last equal to first.
        if (dash != std::string::npos) {
            last = std::strtol(item.c_str() + dash + 1, &rest, 10);
        }
        // An empty item as in "1,,2", a tail of other characters as in "7x" and a reversed range
        // as in "3-1" all end here. The CPU_SETSIZE bound matters because cpu_set_t has a fixed
        // size and a larger index would have no bit in it.
        if (item.empty() || *rest != '\0' || first < 0 || last < first || last >= CPU_SETSIZE) {
            return std::nullopt;
        }
        for (long cpu = first; cpu <= last; ++cpu) {
            CPU_SET(static_cast<int>(cpu), &set);
        }
        pos = end + 1;
    }
    // An empty text never enters the loop and so also gives none, which FindMax relies on to keep
    // its default core count.
    return CPU_COUNT(&set) > 0 ? std::optional<cpu_set_t>(set) : std::nullopt;
}

// Pins the calling thread and everything it starts afterwards; empty list: leave as it is.
bool PinTo(const std::string& list) {
    if (list.empty()) {
        return true;
    }
    const auto set = ParseCpuList(list);
    if (!set) {
        std::cerr << "bad CPU list '" << list << "'\n";
        return false;
    }
    // Pid 0 means the calling thread, not the whole process: threads that already run keep their
    // CPUs, and threads or children started later inherit the new set. Callers must therefore pin
    // before they start the threads concerned.
    if (sched_setaffinity(0, sizeof(*set), &*set) != 0) {
        std::cerr << "cannot pin to CPUs " << list << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}

// Steady-clock time, which does not jump when the wall clock is set. Its values can be compared
// because the sending and the receiving bots live in this one process.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Packs the current time as eight raw bytes in the machine's own byte order. StampOf reads them
// back in the same process, so no conversion is needed.
Value Stamp() {
    const int64_t t = NowNs();
    Bytes b(8);
    std::memcpy(b.data(), &t, 8);
    return Value(CustomValue{200, std::move(b)});
}

std::optional<int64_t> StampOf(const Value& v) {
    const auto* c = v.Get<CustomValue>();
    // The code and the size are both checked before the copy, so a property or argument that is
    // not a stamp is ignored rather than counted as a latency.
    if (c == nullptr || c->m_nCode != 200 || c->m_Payload.size() != 8) {
        return std::nullopt;
    }
    int64_t t = 0;
    std::memcpy(&t, c->m_Payload.data(), 8);
    return t;
}

// Latency histograms of 10 us buckets up to 100 ms, one per report window.
struct Histogram {
    static constexpr std::size_t kBuckets = 10001;
    // One slot more than kBuckets, so that index kBuckets is valid and collects the overflow. Add
    // and Merge rely on all histograms having this same length.
    std::vector<uint64_t> m_Counts = std::vector<uint64_t>(kBuckets + 1, 0);
    uint64_t m_nTotal = 0;
    void Add(int64_t us) {
        // 1234 us falls into bucket 123, which Percentile reports as 1.23 ms. A negative value is
        // raised to 0 before the cast, as it would otherwise become a huge unsigned number and
        // land in the overflow bucket.
        ++m_Counts[std::min<std::size_t>(static_cast<std::size_t>(std::max<int64_t>(0, us)) / 10,
                                         kBuckets)];
        ++m_nTotal;
    }
    void Merge(const Histogram& other) {
        for (std::size_t i = 0; i < m_Counts.size(); ++i) {
            m_Counts[i] += other.m_Counts[i];
        }
        m_nTotal += other.m_nTotal;
    }
    // In milliseconds; the last bucket means "100 ms or more".
    double Percentile(double p) const {
        const auto rank = static_cast<uint64_t>(p * static_cast<double>(m_nTotal));
        uint64_t seen = 0;
        for (std::size_t i = 0; i < m_Counts.size(); ++i) {
            seen += m_Counts[i];
            if (seen > rank) {
                return static_cast<double>(i) * 0.01;
            }
        }
        return 0;
    }
};

// Latency samples in microseconds, one list per dispatcher thread (no locking while measuring).
// A soak keeps histograms per window instead: a list of every sample would not fit in memory.
struct Samples {
    std::vector<int64_t> m_Values;
    std::vector<Histogram> m_Windows;
    bool m_bRecording = false;
    int64_t m_nMeasureFromNs = 0;
    int64_t m_nWindowNs = 0;  // 0: keep every value
    // Takes the send time and computes the latency itself. Samples outside the measured span are
    // dropped through m_bRecording, which Drive refreshes on each pass of its loop.
    void Add(int64_t sentNs) {
        if (!m_bRecording) {
            return;
        }
        const int64_t now = NowNs();
        const int64_t us = (now - sentNs) / 1000;
        if (m_nWindowNs == 0) {
            m_Values.push_back(us);
            return;
        }
        // The time of arrival, not of sending, picks the window: with windows of 10 s, a message
        // that arrives 25 s after the start of measuring goes to window 2. The difference cannot
        // be negative, since recording starts no earlier than m_nMeasureFromNs.
        const auto window = static_cast<std::size_t>((now - m_nMeasureFromNs) / m_nWindowNs);
        // Windows are added on demand, so a shard's list ends at its last window with a delivery
        // and may be shorter than another shard's. The report checks for that.
        if (m_Windows.size() <= window) {
            m_Windows.resize(window + 1);
        }
        m_Windows[window].Add(us);
    }
};

struct BotCallbacks : RoomCallbacks {
    // Borrowed from the shard that owns the bot; main sets it before the client connects.
    Samples* m_pSamples = nullptr;
    // Once set it stays set. It does not stop the run: main looks at it after measuring, to choose
    // the exit code and to count the causes.
    bool m_bFailed = false;
    std::optional<E_DISCONNECT_CAUSE> m_Cause;  // why it was disconnected, if it was
    void OnRoomPropertiesUpdate(const Hashtable& changed) override {
        // The same key that Step writes; the two must change together, or no property update would
        // be measured.
        if (const Value* v = changed.Find("OLGC_T_ListUseCard")) {
            if (auto t = StampOf(*v)) {
                m_pSamples->Add(*t);
            }
        }
    }
    void OnRemoteCall(const RemoteCall& call) override {
        if (!call.m_Args.empty()) {
            if (auto t = StampOf(call.m_Args[0])) {
                m_pSamples->Add(*t);
            }
        }
    }
    void OnCreateRoomFailed(E_ROOM_ERROR, const std::string&) override { m_bFailed = true; }
    void OnJoinRoomFailed(E_ROOM_ERROR, const std::string&) override { m_bFailed = true; }
    // Counts any disconnect as a failure, whatever its cause, because the bots are meant to stay
    // connected until main destroys them after the report.
    void OnDisconnected(E_DISCONNECT_CAUSE cause) override {
        m_bFailed = true;
        m_Cause = cause;
    }
};

// Kept behind a unique_ptr in Room, because the ready list and the pending callback hold its plain
// address, which must survive the move of a Room into its shard.
struct Bot {
    std::unique_ptr<RoomClient> m_Client;
    BotCallbacks m_Callbacks;
};

struct Room {
    std::string m_strName;
    std::vector<std::unique_ptr<Bot>> m_Bots;  // [0] is the master client
    // When the next step is due. Drive advances it by whole periods, so it may lie in the past
    // after a stall.
    Clock::time_point m_NextSend;
    int m_nTurn = 0;
};

// One dispatcher thread's share of the rooms; a client is only touched by its thread.
struct Shard {
    // Bots with something to dispatch, filled by the network threads: polling ten thousand
    // inboxes every loop would cost the generator more than the server. Declared before the
    // rooms so that it outlives the bots whose network threads may still report to it.
    std::mutex m_ReadyMutex;
    // Plain pointers, guarded by m_ReadyMutex. SetUp polls all bots and does not empty this list,
    // so entries gathered during set-up wait for the first DispatchReady.
    std::vector<Bot*> m_Ready;
    std::vector<Room> m_Rooms;
    Samples m_Samples;
    // Time between the starts of successive passes of the Drive loop. Arrivals are timed when they
    // are dispatched, so a long gap here also shows up in the measured latency.
    std::vector<int64_t> m_LoopGapsUs;
    uint64_t m_nSent = 0;
};

// Stops at the first bot for which pred is false, and is true for a shard without rooms. main also
// uses it as a plain loop, with a predicate that returns true for every bot.
bool AllOf(Shard& shard, const std::function<bool(Bot&)>& pred) {
    for (Room& r : shard.m_Rooms) {
        for (auto& b : r.m_Bots) {
            if (!pred(*b)) {
                return false;
            }
        }
    }
    return true;
}

// Visits every bot whether or not it has work. That cost is acceptable during set-up, where
// nothing is measured; Drive uses DispatchReady instead.
void DispatchAll(Shard& shard) {
    for (Room& r : shard.m_Rooms) {
        for (auto& b : r.m_Bots) {
            b->m_Client->Dispatch();
        }
    }
}

void DispatchReady(Shard& shard, std::vector<Bot*>& batch) {
    batch.clear();
    {
        // The lock covers just the swap. Dispatching runs after it is released, so the network
        // threads can keep adding bots meanwhile, and a bot added now is picked up on the next
        // pass. The swap also hands the emptied batch back, so its storage is reused.
        std::lock_guard lock(shard.m_ReadyMutex);
        batch.swap(shard.m_Ready);
    }
    for (Bot* b : batch) {
        b->m_Client->Dispatch();
    }
}

// Dispatches before it tests, because done reads client state that changes as messages are
// handled. A false result means that the time ran out.
bool PumpUntil(Shard& shard, const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        DispatchAll(shard);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Connects, creates and joins the shard's rooms in waves; false if anything failed.
bool SetUp(Shard& shard) {
    // Applies to each of the four waits separately, so a slow set-up can last up to about four
    // minutes before it is given up.
    const auto limit = std::chrono::seconds(60);
    for (Room& r : shard.m_Rooms) {
        for (auto& b : r.m_Bots) {
            b->m_Client->Connect("bot");
        }
    }
    if (!PumpUntil(
            shard,
            [&] { return AllOf(shard, [](Bot& b) { return b.m_Client->IsConnectedAndReady(); }); },
            limit)) {
        return false;
    }
    // Bot 0 creates the room, and the others join only after the wait below has seen it inside, so
    // no join can arrive before its room exists.
    for (Room& r : shard.m_Rooms) {
        r.m_Bots[0]->m_Client->CreateRoom(r.m_strName);
    }
    if (!PumpUntil(
            shard,
            [&] {
                return std::all_of(shard.m_Rooms.begin(), shard.m_Rooms.end(),
                                   [](Room& r) { return r.m_Bots[0]->m_Client->InRoom(); });
            },
            limit)) {
        return false;
    }
    for (Room& r : shard.m_Rooms) {
        for (std::size_t i = 1; i < r.m_Bots.size(); ++i) {
            r.m_Bots[i]->m_Client->JoinRoom(r.m_strName);
        }
    }
    if (!PumpUntil(
            shard, [&] { return AllOf(shard, [](Bot& b) { return b.m_Client->InRoom(); }); },
            limit)) {
        return false;
    }
    for (Room& r : shard.m_Rooms) {
        // Starts at 1: the master client makes no object. Each of the four members makes one, and
        // Step later needs it as the target of the member's call.
        for (std::size_t i = 1; i < r.m_Bots.size(); ++i) {
            r.m_Bots[i]->m_Client->Instantiate("Online/OnlinePlayer");
        }
    }
    // Waits until all five bots, the master included, see 4 objects, so that measuring starts with
    // every room complete.
    return PumpUntil(
        shard,
        [&] { return AllOf(shard, [](Bot& b) { return b.m_Client->Objects().size() == 4; }); },
        limit);
}

// One "match" step: the master writes a room property, or a member calls the master.
void Step(Room& r, Shard& shard) {
    const int turn = r.m_nTurn++;
    if (turn % 2 == 0) {
        Hashtable t;
        t.Set("OLGC_T_ListUseCard", Stamp());
        r.m_Bots[0]->m_Client->SetRoomProperties(t);
    } else {
        // Odd turns rotate through the members: turns 1, 3, 5 and 7 pick bots 1, 2, 3 and 4, and
        // turn 9 is back at bot 1. Eight turns thus hold four property writes and one turn for
        // each member.
        Bot& member = *r.m_Bots[1 + (turn / 2) % 4];
        for (const auto& [id, object] : member.m_Client->Objects()) {
            // A client's list also holds the objects of the other members, so the bot's own one
            // has to be searched for; the call goes out under its id.
            if (object.m_bIsMine) {
                member.m_Client->RemoteCallToMaster(id, "CmdAddTrickCard", {Stamp()});
                break;
            }
        }
    }
    ++shard.m_nSent;
}

// The measuring loop of one shard: sends the steps that are due, dispatches the bots that reported
// work, then sleeps briefly. It runs from before measureFrom, so the warm-up carries the same load
// but leaves no samples.
void Drive(Shard& shard, const Options& opt, Clock::time_point measureFrom,
           Clock::time_point until) {
    // The time between two steps of one room: a rate of 25 gives 40 ms.
    const auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / opt.m_fRatePerRoom));
    const auto start = Clock::now();
    // With a period of 40 ms and 4 rooms, the first steps fall at 0, 10, 20 and 30 ms.
    for (std::size_t i = 0; i < shard.m_Rooms.size(); ++i) {
        // Spread the rooms over one period so that the load is even.
        shard.m_Rooms[i].m_NextSend =
            start + period * i / std::max<std::size_t>(1, shard.m_Rooms.size());
    }
    auto last = Clock::now();
    std::vector<Bot*> batch;
    while (Clock::now() < until) {
        const auto now = Clock::now();
        shard.m_Samples.m_bRecording = now >= measureFrom;
        if (shard.m_Samples.m_bRecording) {
            shard.m_LoopGapsUs.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
        }
        last = now;
        for (Room& r : shard.m_Rooms) {
            // A loop rather than a single test: after a stall, the steps that were missed are sent
            // at once. Adding the period to the due time instead of to now keeps the average rate
            // exact and lets no delay add up.
            while (r.m_NextSend <= now) {
                Step(r, shard);
                r.m_NextSend += period;
            }
        }
        DispatchReady(shard, batch);
        // Keeps the thread from spinning. The pause is part of the measured latency, as an arrival
        // waits for the next pass, so a longer one would raise all the results.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    shard.m_Samples.m_bRecording = false;
}

struct ProcStat {
    double m_fCpuSeconds = 0;
    long m_nRssKb = 0;
};

// Reads CPU time and resident memory from /proc. If the process is gone the files do not open and
// both values stay 0.
ProcStat ReadProc(pid_t pid) {
    ProcStat s;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or parentheses, so the
    // fields are counted from the last closing one. Two characters further on is field 3, which is
    // why the loop starts at 3.
    const auto close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream in(text.substr(close + 2));
        std::string field;
        unsigned long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && in >> field; ++i) {
            if (i == 14)
                utime = std::stoul(field);
            if (i == 15)
                stime = std::stoul(field);
        }
        // Fields 14 and 15 are user and system time in clock ticks: 300 and 100 at 100 ticks per
        // second make 4 seconds.
        s.m_fCpuSeconds =
            static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            s.m_nRssKb = std::stol(line.substr(6));
        }
    }
    return s;
}

// Raises the soft limit to the hard one, which needs no privilege. main calls it before the server
// is spawned, as a child inherits the limit and needs about as many descriptors as the bots.
void RaiseFdLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read again so that the line printed shows the limit in force, whether or not the call
        // above succeeded.
        getrlimit(RLIMIT_NOFILE, &limit);
        std::cout << "fd limit: " << limit.rlim_cur << "\n";
    }
}

// The bots, the hostile clients and room to spare; the server needs a descriptor for each.
std::size_t MaxConnections(const Options& opt) {
    return static_cast<std::size_t>(opt.m_nRooms) * 5 +
           static_cast<std::size_t>(opt.m_nHostile) * 50 +
           static_cast<std::size_t>(opt.m_nLobbyLoops) + 1000;
}

// The real server program as a child; its port is read from its "listening" line.
struct ChildServer {
    pid_t m_nPid = -1;
    uint16_t m_nPort = 0;

    // The child inherits the CPUs of the thread that spawns it.
    bool Start(const std::string& exe, int threads, const Options& opt) {
        if (!PinTo(opt.m_strServerCpus)) {
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's log goes to its stderr, which is joined to the pipe here, so the line with
        // the port can be read from the other end.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Port 0 lets the system choose a free port, so that runs do not collide; the number is
        // then read from the log. The strings must outlive the spawn call, as argv below just
        // points into them.
        std::vector<std::string> args = {exe, "--port", "0", "--threads", std::to_string(threads),
                                         "--max-connections", std::to_string(MaxConnections(opt)),
                                         "--max-rooms", "10000", "--max-queued-frames", "65536",
                                         // Every bot comes from the loopback address.
                                         "--max-connections-per-address", "0",
                                         "--max-handshakes-per-address", "0", "--io-uring",
                                         opt.m_bIoUring ? "on" : "off"};
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int rc = posix_spawn(&m_nPid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its own write end. Otherwise the reads below would never see the
        // end of the pipe after the server exits, and would wait forever.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return false;
        }
        // Moves this thread to the bots' CPUs once the server is spawned. Start has to run before
        // main creates the network and dispatcher threads, which inherit the set. The child is
        // already running at this point, so a failure has to stop it.
        if (!PinTo(opt.m_strClientCpus)) {
            close(fds[0]);
            Stop();
            return false;
        }
        // Read until the port appears, then keep draining the log in the background.
        std::string buffer;
        const std::regex pattern(R"(listening on [0-9.]+:(\d+))");
        char chunk[4096];
        while (m_nPort == 0) {
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            // Zero means that the write end is closed, as when the server exits before it listens,
            // for instance because it refused a setting.
            if (n <= 0) {
                close(fds[0]);
                return false;
            }
            buffer.append(chunk, static_cast<std::size_t>(n));
            std::smatch m;
            if (std::regex_search(buffer, m, pattern)) {
                m_nPort = static_cast<uint16_t>(std::stoi(m[1].str()));
            }
        }
        // Without a reader the pipe would fill up and the server would block while writing its
        // log. The descriptor is captured by value because fds ends with this function; the thread
        // ends by itself when the server closes its side.
        std::thread([fd = fds[0]] {
            char sink[65536];
            while (read(fd, sink, sizeof sink) > 0) {
            }
            close(fd);
        }).detach();
        return true;
    }

    // Asks the server to end and waits for it without a time limit, which also reaps the child.
    // Returns its exit code, or -1 if it was ended by a signal or no child is running.
    int Stop() {
        // The guard matters: kill with a pid of -1 would signal every process this user may
        // signal. Resetting the pid below makes a second call harmless.
        if (m_nPid <= 0) {
            return -1;
        }
        kill(m_nPid, SIGTERM);
        int status = 0;
        waitpid(m_nPid, &status, 0);
        m_nPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

constexpr const char* kUsage =
    "usage: napoleon-room-load [--rooms R] [--seconds S] [--rate PER_ROOM] [--threads T]\n"
    "                          [--net-threads N] [--server-threads N]\n"
    "                          [--server-exe PATH | --in-process] [--server-io-uring]\n"
    "                          [--server-cpus LIST] [--client-cpus LIST]\n"
    "                          [--hostile N] [--lobby-loops N] [--report-seconds S]\n"
    "                          [--find-max [--step N] [--find-limit N]]\n";

// Positive numbers only; none for anything else.
template <typename T>
std::optional<T> PositiveNumber(const std::string& text) {
    std::istringstream in(text);
    T value{};
    // The number must reach the end of the text: "10x" leaves a character unread, and "2.5" read
    // as an int stops at the dot, so both give none. A number too large for T fails the read
    // itself.
    if (!(in >> value) || !in.eof() || value <= T{}) {
        return std::nullopt;
    }
    return value;
}

// None, after saying why, for an unknown flag, a missing value or a bad number.
std::optional<Options> Parse(int argc, char** argv) {
    Options o;
#ifdef NAPOLEON_ROOMSERVER_EXE
    o.m_strServerExe = NAPOLEON_ROOMSERVER_EXE;
#endif
    // Tables of flags and the members they set. A new numeric or text flag needs just a row here,
    // while a switch without a value needs its own test in the loop, ahead of the check for a
    // missing value.
    const std::pair<const char*, int Options::*> ints[] = {
        {"--rooms", &Options::m_nRooms},
        {"--threads", &Options::m_nThreads},
        {"--net-threads", &Options::m_nNetThreads},
        {"--server-threads", &Options::m_nServerThreads},
        {"--hostile", &Options::m_nHostile},
        {"--lobby-loops", &Options::m_nLobbyLoops},
        {"--step", &Options::m_nStep},
        {"--find-limit", &Options::m_nFindLimit}};
    const std::pair<const char*, double Options::*> reals[] = {
        {"--seconds", &Options::m_fSeconds},
        {"--rate", &Options::m_fRatePerRoom},
        {"--report-seconds", &Options::m_fReportSeconds}};
    const std::pair<const char*, std::string Options::*> texts[] = {
        {"--server-exe", &Options::m_strServerExe},
        {"--server-cpus", &Options::m_strServerCpus},
        {"--client-cpus", &Options::m_strClientCpus}};
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--in-process") {
            o.m_bInProcess = true;
            continue;
        }
        if (key == "--find-max") {
            o.m_bFindMax = true;
            continue;
        }
        if (key == "--server-io-uring") {
            o.m_bIoUring = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << key << " needs a value\n" << kUsage;
            return std::nullopt;
        }
        const std::string value = argv[++i];
        bool known = false;
        bool good = true;
        // Generic over the table, so that one body serves both int and double members: T is taken
        // from the member's type and selects how the text is parsed. A bad value stores 0, which
        // does no harm because Parse then returns none.
        auto numbers = [&](const auto& table) {
            for (const auto& [name, member] : table) {
                if (key == name) {
                    using T = std::remove_reference_t<decltype(o.*member)>;
                    const auto n = PositiveNumber<T>(value);
                    known = true;
                    good = n.has_value();
                    o.*member = n.value_or(T{});
                }
            }
        };
        numbers(ints);
        numbers(reals);
        for (const auto& [name, member] : texts) {
            if (key == name) {
                known = true;
                o.*member = value;
            }
        }
        if (!known || !good) {
            std::cerr << (known ? "bad value '" + value + "' for " + key : "unknown flag " + key)
                      << "\n"
                      << kUsage;
            return std::nullopt;
        }
    }
    // Checked here so that a bad list is reported with the usage text, before any server is
    // started.
    for (const std::string* list : {&o.m_strServerCpus, &o.m_strClientCpus}) {
        if (!list->empty() && !ParseCpuList(*list)) {
            std::cerr << "bad CPU list '" << *list << "'\n" << kUsage;
            return std::nullopt;
        }
    }
    // Falls back to the in-process server without an error. The heading that main prints tells
    // which of the two is in use.
    if (o.m_strServerExe.empty() || access(o.m_strServerExe.c_str(), X_OK) != 0) {
        o.m_bInProcess = true;
    }
    return o;
}

}  // namespace

namespace {

// Runs this program once per step with the same flags, but for the rooms and the search's own.
int FindMax(int argc, char** argv, const Options& opt) {
    std::vector<std::string> args = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        // A flag with a value takes up two arguments, so the dropped ones skip their value too.
        // Everything else, values included, is passed on unchanged.
        const std::string key = argv[i];
        if (key == "--find-max") {
            continue;
        }
        if (key == "--rooms" || key == "--step" || key == "--find-limit") {
            ++i;
            continue;
        }
        args.push_back(key);
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. A list
    // such as "0-4,7" replaces it with 6.
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (const auto set = ParseCpuList(opt.m_strServerCpus)) {
        cores = CPU_COUNT(&*set);
    }
    constexpr double kMaxP99Ms = 10.0;
    return roomload::FindMax(args, opt.m_nRooms, opt.m_nStep, opt.m_nFindLimit, cores, kMaxP99Ms);
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = Parse(argc, argv);
    if (!parsed) {
        return 2;
    }
    const Options& opt = *parsed;
    // The search runs copies of this program, so it branches off before this process raises limits
    // or starts a server of its own.
    if (opt.m_bFindMax) {
        return FindMax(argc, argv, opt);
    }
    RaiseFdLimit();
    platform::Log::SetStderrEnabled(false);
    // A write to a connection that the other side has closed then fails with an error instead of
    // ending the whole process.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<roomserver::RoomServer> inProcess;
    ChildServer child;
    uint16_t port = 0;
    const int serverThreads = opt.m_nServerThreads;
    if (opt.m_bInProcess) {
        // In one process the server's threads and the bots' could not be kept apart by PinTo, so
        // the lists are refused rather than ignored.
        if (!opt.m_strServerCpus.empty() || !opt.m_strClientCpus.empty()) {
            std::cerr << "--server-cpus and --client-cpus need the server as a child process\n";
            return 1;
        }
        roomserver::ServerConfig config;
        config.m_nPort = 0;
        config.m_nThreads = serverThreads;
        config.m_nMaxConnections = MaxConnections(opt);
        config.m_nMaxRooms = 10000;
        config.m_nMaxConnectionsPerAddress = 0;
        config.m_nMaxHandshakesPerAddress = 0;
        config.m_bIoUring = opt.m_bIoUring;
        inProcess = std::make_unique<roomserver::RoomServer>(config);
        std::string error;
        if (!inProcess->Start(error)) {
            std::cerr << error << "\n";
            return 1;
        }
        port = inProcess->Port();
    } else {
        if (!child.Start(opt.m_strServerExe, serverThreads, opt)) {
            std::cerr << "cannot start " << opt.m_strServerExe << "\n";
            return 1;
        }
        port = child.m_nPort;
    }
    std::cout << "rooms " << opt.m_nRooms << " (" << opt.m_nRooms * 5 << " connections), "
              << opt.m_fRatePerRoom << " updates+calls/s per room, " << opt.m_fSeconds
              << " s measured, server " << (opt.m_bInProcess ? "in-process" : "child process")
              << " with " << serverThreads << " threads" << (opt.m_bIoUring ? " (io-uring on)" : "")
              << (opt.m_strServerCpus.empty() ? "" : " on CPUs " + opt.m_strServerCpus)
              << (opt.m_strClientCpus.empty() ? "" : ", bots on CPUs " + opt.m_strClientCpus)
              << "\n";

    auto context =
        std::make_shared<NetworkContext>(static_cast<std::size_t>(std::max(1, opt.m_nNetThreads)));
    RoomSettings settings;
    settings.m_nPort = port;
    settings.m_nHeartbeatIntervalMs = 2000;
    settings.m_nTimeoutMs = 20000;
    settings.m_nConnectTimeoutMs = 30000;
    // Sized once and not changed until teardown: the bots' callbacks and the threads keep
    // references into it, and a Shard cannot be moved because of its mutex.
    std::vector<Shard> shards(static_cast<std::size_t>(opt.m_nThreads));
    for (int i = 0; i < opt.m_nRooms; ++i) {
        Room room;
        room.m_strName = "load-" + std::to_string(i);
        // Deals the rooms out in turn: with 4 threads, rooms 0, 4 and 8 go to shard 0. The shards
        // differ by one room at most.
        Shard& shard = shards[static_cast<std::size_t>(i % opt.m_nThreads)];
        for (int k = 0; k < 5; ++k) {
            auto bot = std::make_unique<Bot>();
            bot->m_Client = std::make_unique<RoomClient>(settings, context);
            bot->m_Callbacks.m_pSamples = &shard.m_Samples;
            bot->m_Client->AddCallbackTarget(bot->m_Callbacks);
            // Called from the network threads, hence the lock. It merely notes the bot; the client
            // itself is dispatched later by the shard's own thread.
            bot->m_Client->SetOnPending([&shard, b = bot.get()] {
                std::lock_guard lock(shard.m_ReadyMutex);
                shard.m_Ready.push_back(b);
            });
            room.m_Bots.push_back(std::move(bot));
        }
        shard.m_Rooms.push_back(std::move(room));
    }

    const auto setupStart = Clock::now();
    std::atomic<int> failed{0};
    {
        std::vector<std::thread> threads;
        for (Shard& s : shards) {
            threads.emplace_back([&s, &failed] {
                if (!SetUp(s)) {
                    ++failed;
                }
            });
        }
        for (auto& t : threads) {
            t.join();
        }
    }
    if (failed > 0) {
        std::cerr << "set-up failed in " << failed << " shard(s)\n";
        return 1;
    }
    std::cout << "set-up " << std::chrono::duration<double>(Clock::now() - setupStart).count()
              << " s\n";

    std::unique_ptr<roomload::Hostiles> hostiles;
    if (opt.m_nHostile > 0 || opt.m_nLobbyLoops > 0) {
        hostiles = std::make_unique<roomload::Hostiles>(port, opt.m_nHostile, opt.m_nLobbyLoops);
        hostiles->Start();
        std::cout << "hostile clients: " << opt.m_nHostile << " of each kind, " << opt.m_nLobbyLoops
                  << " more lobby loops\n";
    }
    const pid_t serverPid = opt.m_bInProcess ? getpid() : child.m_nPid;
    // A longer warm-up with hostile clients gives their load time to build up before measuring
    // begins.
    const auto warmUp = std::chrono::seconds(hostiles ? 10 : 1);
    const auto measureFrom = Clock::now() + warmUp;
    const auto until = measureFrom + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(opt.m_fSeconds));
    const auto window = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(opt.m_fReportSeconds));
    for (Shard& s : shards) {
        // Uses the same clock and unit as NowNs, as Samples::Add subtracts one from the other. Set
        // before the Drive threads start, so they need no lock to read it.
        s.m_Samples.m_nMeasureFromNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(measureFrom.time_since_epoch())
                .count();
        s.m_Samples.m_nWindowNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(window).count();
    }
    ProcStat before;
    ProcStat selfBefore;
    std::vector<long> rssKb;  // the server's, at the end of every window
    // A thread of its own reads /proc at the set times, so that the file reads do not hold up a
    // dispatch loop. before, selfBefore and rssKb may be read only after it is joined.
    std::thread sampler([&] {
        std::this_thread::sleep_until(measureFrom);
        before = ReadProc(serverPid);
        selfBefore = ReadProc(getpid());
        if (window.count() > 0) {
            // Takes one reading at the end of each full window: 60 s in windows of 10 s give six.
            for (auto t = measureFrom + window; t <= until; t += window) {
                std::this_thread::sleep_until(t);
                rssKb.push_back(ReadProc(serverPid).m_nRssKb);
            }
        }
    });
    {
        std::vector<std::thread> threads;
        for (Shard& s : shards) {
            threads.emplace_back(
                [&s, &opt, measureFrom, until] { Drive(s, opt, measureFrom, until); });
        }
        for (auto& t : threads) {
            t.join();
        }
    }
    sampler.join();
    // Read before the hostile clients are stopped and the bots are destroyed, so the cost of
    // closing them is not counted in the CPU figure.
    const ProcStat after = ReadProc(serverPid);
    const ProcStat selfAfter = ReadProc(getpid());
    if (hostiles) {
        hostiles->Stop();
        std::cout << hostiles->Summary() << "\n";
    }
    if (window.count() > 0) {
        std::printf("window_end_s  deliveries  p50_ms  p99_ms  p999_ms  server_rss_mib\n");
        Histogram whole;
        // The rows follow the memory readings, so they cover full windows. With 60 s and windows
        // of 25 s there are two rows, and the last 10 s appear neither in them nor in the totals
        // for the whole run.
        for (std::size_t w = 0; w < rssKb.size(); ++w) {
            Histogram merged;
            for (Shard& s : shards) {
                if (w < s.m_Samples.m_Windows.size()) {
                    merged.Merge(s.m_Samples.m_Windows[w]);
                }
            }
            whole.Merge(merged);
            std::printf("%12.0f  %10lu  %6.2f  %6.2f  %7.2f  %14.1f\n",
                        opt.m_fReportSeconds * static_cast<double>(w + 1),
                        static_cast<unsigned long>(merged.m_nTotal), merged.Percentile(0.5),
                        merged.Percentile(0.99), merged.Percentile(0.999),
                        static_cast<double>(rssKb[w]) / 1024.0);
        }
        std::printf("whole run: deliveries %lu, p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms\n",
                    static_cast<unsigned long>(whole.m_nTotal), whole.Percentile(0.5),
                    whole.Percentile(0.99), whole.Percentile(0.999));
    }

    // Stays empty when report windows are used, since the samples are then in the histograms; pct
    // answers 0 in that case and the plain latency line is not printed.
    std::vector<int64_t> all;
    uint64_t sent = 0;
    bool anyFailed = false;
    for (Shard& s : shards) {
        all.insert(all.end(), s.m_Samples.m_Values.begin(), s.m_Samples.m_Values.end());
        sent += s.m_nSent;
        anyFailed = anyFailed || !AllOf(s, [](Bot& b) { return !b.m_Callbacks.m_bFailed; });
    }
    std::sort(all.begin(), all.end());
    std::vector<int64_t> gaps;
    for (Shard& s : shards) {
        gaps.insert(gaps.end(), s.m_LoopGapsUs.begin(), s.m_LoopGapsUs.end());
    }
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.empty()) {
        // Shows whether the generator itself kept up: if these gaps approach the latencies, the
        // figures say more about the bots than about the server.
        std::printf("dispatch loop gap ms: p50 %.3f  p99 %.3f  max %.3f\n",
                    gaps[gaps.size() / 2] / 1000.0, gaps[gaps.size() * 99 / 100] / 1000.0,
                    gaps.back() / 1000.0);
    }
    // Picks from the sorted list without interpolating: with 201 samples, p = 0.5 takes index 100
    // and p = 1 the last one. Scaling by size minus one keeps the index in range.
    auto pct = [&](double p) {
        return all.empty()
                   ? 0.0
                   : static_cast<double>(
                         all[static_cast<std::size_t>(p * static_cast<double>(all.size() - 1))]) /
                         1000.0;
    };
    // In percent of one core, so several busy threads exceed 100: 15 CPU seconds in a 10 s run
    // give 150%.
    const double cpu = (after.m_fCpuSeconds - before.m_fCpuSeconds) / opt.m_fSeconds * 100.0;
    if (window.count() == 0) {
        std::printf("relay deliveries measured: %zu (%.0f/s), operations sent: %lu\n", all.size(),
                    static_cast<double>(all.size()) / opt.m_fSeconds,
                    static_cast<unsigned long>(sent));
        std::printf("latency ms: p50 %.3f  p99 %.3f  max %.3f\n", pct(0.5), pct(0.99), pct(1.0));
    } else {
        std::printf("operations sent: %lu\n", static_cast<unsigned long>(sent));
    }
    std::printf("server CPU: %.1f%% of one core%s, RSS: %.1f MiB\n", cpu,
                opt.m_bInProcess ? " (whole process, clients included)" : "",
                static_cast<double>(after.m_nRssKb) / 1024.0);
    std::printf("load generator CPU: %.1f%% of one core\n",
                (selfAfter.m_fCpuSeconds - selfBefore.m_fCpuSeconds) / opt.m_fSeconds * 100.0);
    std::printf("client failures: %s\n", anyFailed ? "yes" : "none");
    if (anyFailed) {
        std::map<std::string, int> causes;
        for (Shard& s : shards) {
            AllOf(s, [&causes](Bot& b) {
                if (b.m_Callbacks.m_bFailed) {
                    // A bot can fail without a disconnect when creating or joining its room was
                    // refused; it then has no cause and gets a label of its own.
                    ++causes[b.m_Callbacks.m_Cause ? ::NameOf(*b.m_Callbacks.m_Cause)
                                                   : std::string("not disconnected")];
                }
                return true;
            });
        }
        for (const auto& [cause, bots] : causes) {
            std::printf("  failed bots, %s: %d\n", cause.c_str(), bots);
        }
    }

    // The bots go first, while the network context and the server still exist, then the context,
    // and the server last. The failures were counted above, so connections closed here do not
    // affect the result.
    shards.clear();
    context.reset();
    if (inProcess) {
        inProcess->Stop();
    } else {
        child.Stop();
    }
    // 1 tells a calling program that a bot failed even though the figures were printed; bad flags
    // give 2.
    return anyFailed ? 1 : 0;
}
