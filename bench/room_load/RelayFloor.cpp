// The floor under any relay on this machine: the room load's traffic through a relay that does
// no protocol work at all, so what it costs is the kernel's share of relaying.
//   napoleon-relay-floor [--rooms R] [--seconds S] [--rate PER_ROOM] [--server-threads T]
//       [--client-threads N] [--size BYTES] [--server-cpus LIST] [--client-cpus LIST]
// Same shape as napoleon-room-load: 5 connections a room, PER_ROOM operations a second and room,
// every other one a message of the room's first member to all five, the others a message of one
// of the other four to the first. The relay is one process of T threads, each room kept on one
// thread (so nothing crosses threads), plain epoll, reads until the first short read, one send
// per connection and pass; the clients are a child process. Messages are BYTES long (about the
// size of the room server's relayed frames) and carry their sending time; the latency is from
// sending to the receiving client's read. Reported: the relay's CPU per delivery and the
// latency percentiles, to set beside napoleon-room-load's figures for the real server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Member 0 is the room's first. ClientThread picks the other senders with a literal 4, which has
// to change along with this.
constexpr int kMembers = 5;
// Used by both processes: clients discard the latencies of this span and the relay sleeps through
// it before its first CPU reading, so the two measuring windows roughly coincide.
constexpr auto kWarmUp = std::chrono::seconds(1);

// ParseOptions enforces the ranges. An empty CPU list leaves the process unpinned.
struct Options {
    long m_nRooms = 2000;
    long m_nSeconds = 10;
    double m_fRate = 25;
    long m_nServerThreads = 4;
    long m_nClientThreads = 8;
    long m_nSize = 64;
    std::string m_strServerCpus;
    std::string m_strClientCpus;
};

// The head of every message; the rest up to the message size is padding.
struct Head {
    uint32_t m_nRoom;
    uint8_t m_nMember;
    uint8_t m_nKind;  // kHello, kToAll or kToFirst
    // Fills the gap before the stamp, making the head 4 + 1 + 1 + 2 + 8 = 16 bytes without hidden
    // padding. It is copied in native byte order, which suits two processes forked from one
    // program.
    uint16_t m_nPad;
    int64_t m_nStampNs;
};
constexpr uint8_t kHello = 0, kToAll = 1, kToFirst = 2;

// Stamps are taken and compared in the same client thread, since a room's five connections share
// one; the relay passes them on unread.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Reads a list such as "0-3,8": the first part gives CPUs 0 to 3, the second has no dash and gives
// 8 alone.
std::optional<cpu_set_t> ParseCpus(std::string_view list) {
    cpu_set_t set;
    CPU_ZERO(&set);
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view part = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        const auto dash = part.find('-');
        int first = -1, last = -1;
        const auto a = part.substr(0, dash);
        if (std::from_chars(a.data(), a.data() + a.size(), first).ec != std::errc{}) {
            return std::nullopt;
        }
        last = first;
        if (dash != std::string_view::npos) {
            const auto b = part.substr(dash + 1);
            if (std::from_chars(b.data(), b.data() + b.size(), last).ec != std::errc{}) {
                return std::nullopt;
            }
        }
        // Refuses reversed ranges and keeps CPU_SET within the bounds of cpu_set_t.
        if (first < 0 || last < first || last >= CPU_SETSIZE) {
            return std::nullopt;
        }
        for (int c = first; c <= last; ++c) {
            CPU_SET(c, &set);
        }
    }
    return set;
}

// Affinity is set for the calling thread and inherited by threads it creates later, so this must
// run before any are started.
bool PinProcess(const std::string& list) {
    if (list.empty()) {
        return true;
    }
    const auto set = ParseCpus(list);
    return set && sched_setaffinity(0, sizeof(*set), &*set) == 0;
}

// Each process holds five sockets a room, 10,000 at the default 2000 rooms. Called before the fork
// so that the child inherits the raised limit.
void RaiseFdLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Without this, Nagle's algorithm could hold a small message back until earlier data is
// acknowledged, and that wait would show up as latency.
void SetNoDelay(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// All of the bytes through one blocking call after another; false if the connection ends first.
template <typename Byte, typename Call>
bool Whole(Byte* data, std::size_t size, Call call) {
    while (size > 0) {
        const ssize_t n = call(data, size);
        // A signal interrupted the call before any byte moved, so the same range is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// MSG_NOSIGNAL turns a write to a closed connection into an error return; the default SIGPIPE
// would end the process.
bool SendAll(int fd, const char* data, std::size_t size) {
    return Whole(data, size,
                 [fd](const char* p, std::size_t n) { return send(fd, p, n, MSG_NOSIGNAL); });
}

bool ReadAll(int fd, char* data, std::size_t size) {
    return Whole(data, size, [fd](char* p, std::size_t n) { return recv(fd, p, n, 0); });
}

// One connection's bytes in both directions, on the thread that owns it.
struct Conn {
    int m_nFd = -1;
    // Between reads this holds less than one message, the start of one whose rest has not arrived.
    std::vector<char> m_In;
    // Bytes waiting for Flush, including what an earlier send could not take.
    std::vector<char> m_Out;
    // True while the connection is in its thread's queued list, so it is entered there once.
    bool m_bQueued = false;
};

// Reads what a connection has: until a read comes back short, so no read ends in EAGAIN when
// the peer has sent one burst.
template <typename OnMessage>
bool ReadMessages(Conn& c, std::size_t size, OnMessage&& onMessage) {
    char buf[16384];
    while (true) {
        // The sockets themselves are blocking; the flag makes this one call return when nothing is
        // there.
        const ssize_t n = recv(c.m_nFd, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // An empty socket is still open, so that is true; any other error reports the
            // connection as lost.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        if (n == 0) {
            return false;
        }
        c.m_In.insert(c.m_In.end(), buf, buf + n);
        std::size_t at = 0;
        // Hands over whole messages only. With size 64 and 150 bytes gathered, messages start at 0
        // and 64, at ends at 128 and 22 bytes stay for the next read.
        for (; at + size <= c.m_In.size(); at += size) {
            Head h;
            std::memcpy(&h, c.m_In.data() + at, sizeof h);
            // The pointer leads into m_In and is valid only during the call, so the callback must
            // copy what it wants to keep.
            onMessage(h, c.m_In.data() + at);
        }
        c.m_In.erase(c.m_In.begin(), c.m_In.begin() + static_cast<std::ptrdiff_t>(at));
        // A short read emptied the socket. Bytes arriving after it are not lost, because
        // level-triggered epoll reports them on the next wait.
        if (static_cast<std::size_t>(n) < sizeof buf) {
            return true;
        }
    }
}

// Sends what each queued connection gathered during the pass, one send each.
void Flush(std::vector<Conn*>& queued) {
    // A full socket buffer or a partial send leaves the remainder in m_Out, in order, for a later
    // pass.
    for (Conn* c : queued) {
        const ssize_t n =
            send(c->m_nFd, c->m_Out.data(), c->m_Out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c->m_Out.erase(c->m_Out.begin(), c->m_Out.begin() + n);
        }
        c->m_bQueued = false;
    }
    std::vector<Conn*> again;
    for (Conn* c : queued) {
        // The flags were all cleared above, so this requeues each connection with leftovers just
        // once.
        if (!c->m_Out.empty() && !c->m_bQueued) {
            c->m_bQueued = true;
            again.push_back(c);
        }
    }
    queued.swap(again);
}

// ---- the relay ----

struct RelayShared {
    // Room 3, member 2 is at 17. Sized before the threads start and not resized after, so
    // references stay valid; an element is touched only by the thread that has its room.
    std::vector<Conn> m_Conns;  // room * kMembers + member
    std::atomic<bool> m_bStop{false};
};

// Runs one epoll loop over its own rooms. Messages read are copied into the receivers' m_Out, and
// Flush sends them at the end of the pass. No locks are needed, because sender and receivers are
// in the same room and thus on the same thread.
void RelayThread(RelayShared& shared, const std::vector<long>& rooms, std::size_t size) {
    const int ep = epoll_create1(0);
    for (long r : rooms) {
        for (int m = 0; m < kMembers; ++m) {
            epoll_event e{};
            e.events = EPOLLIN;
            // The event carries the index into m_Conns, from which both the connection and its
            // room are found.
            e.data.u64 = static_cast<uint64_t>(r * kMembers + m);
            epoll_ctl(ep, EPOLL_CTL_ADD,
                      shared.m_Conns[static_cast<std::size_t>(r * kMembers + m)].m_nFd, &e);
        }
    }
    std::vector<Conn*> queued;
    // Only gathers; nothing is sent here. The copy is needed because msg points into the sender's
    // input buffer.
    auto deliver = [&](long room, int member, const char* msg) {
        Conn& to = shared.m_Conns[static_cast<std::size_t>(room * kMembers + member)];
        to.m_Out.insert(to.m_Out.end(), msg, msg + size);
        if (!to.m_bQueued) {
            to.m_bQueued = true;
            queued.push_back(&to);
        }
    };
    epoll_event events[512];
    // Relaxed order is enough, as the flag guards no other data.
    while (!shared.m_bStop.load(std::memory_order_relaxed)) {
        // Writability is not watched, so leftovers are retried after at most 1 ms. With none
        // waiting, the 100 ms limit is there to notice m_bStop.
        const int n = epoll_wait(ep, events, 512, queued.empty() ? 100 : 1);
        for (int i = 0; i < n; ++i) {
            const auto index = static_cast<std::size_t>(events[i].data.u64);
            Conn& from = shared.m_Conns[index];
            const bool open = ReadMessages(from, size, [&](const Head& h, const char* msg) {
                // Taken from the connection, not from the message: index 17 / 5 gives room 3.
                const long room = static_cast<long>(index) / kMembers;
                if (h.m_nKind == kToAll) {
                    // Includes the sender, so the first member gets its own message back.
                    for (int m = 0; m < kMembers; ++m) {
                        deliver(room, m, msg);
                    }
                } else if (h.m_nKind == kToFirst) {
                    deliver(room, 0, msg);
                }
            });
            if (!open) {
                // Level-triggered epoll would otherwise report the ended connection on each wait
                // and keep the thread spinning.
                epoll_ctl(ep, EPOLL_CTL_DEL, from.m_nFd, nullptr);
            }
        }
        // Placed after all events of the pass, so several messages for one connection go out in
        // one send.
        Flush(queued);
    }
    close(ep);
}

// ---- the clients ----

struct ClientRoom {
    long m_nRoom = 0;
    int m_Fds[kMembers] = {};
    // When the next operation is due; advanced by whole periods.
    Clock::time_point m_Next;
    long m_nTurn = 0;
};

// One per thread and merged after the join, so it needs no lock. m_nSent includes the warm-up,
// m_LatencyNs does not.
struct ClientResult {
    std::vector<int64_t> m_LatencyNs;
    long m_nSent = 0;
    bool m_bFailed = false;
};

// Sends the operations that are due, then waits for deliveries until the next one is. A room's
// sending and receiving stay on this one thread.
void ClientThread(std::vector<ClientRoom>& rooms, const Options& opt, Clock::time_point start,
                  ClientResult& result) {
    const auto size = static_cast<std::size_t>(opt.m_nSize);
    // 25 operations a second give a period of 40 ms.
    const auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / opt.m_fRate));
    const auto measureFrom = start + kWarmUp;
    const auto until = measureFrom + std::chrono::seconds(opt.m_nSeconds);
    const int ep = epoll_create1(0);
    std::vector<Conn> conns;
    conns.reserve(rooms.size() * kMembers);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        // Spreads the rooms' first operations over one period instead of sending them in a burst.
        // With 250 rooms and 40 ms they are 160 us apart, so the room at index 100 starts at 16
        // ms.
        rooms[i].m_Next = start + period * static_cast<int64_t>(i) /
                                      static_cast<int64_t>(std::max<std::size_t>(1, rooms.size()));
        for (int m = 0; m < kMembers; ++m) {
            conns.push_back(Conn{rooms[i].m_Fds[m], {}, {}, false});
            epoll_event e{};
            e.events = EPOLLIN;
            e.data.u64 = conns.size() - 1;
            epoll_ctl(ep, EPOLL_CTL_ADD, rooms[i].m_Fds[m], &e);
        }
    }
    std::vector<char> msg(size, 0);
    epoll_event events[512];
    while (Clock::now() < until && !result.m_bFailed) {
        const auto now = Clock::now();
        auto next = now + std::chrono::milliseconds(1);
        for (ClientRoom& r : rooms) {
            // A late thread catches up on each operation it missed, and adding the period to the
            // due time keeps the average rate.
            while (r.m_Next <= now) {
                const bool toAll = r.m_nTurn % 2 == 0;
                // Even turns belong to member 0. Turns 1, 3, 5 and 7 go to members 1, 2, 3 and 4,
                // and turn 9 is member 1 again.
                const int member = toAll ? 0 : 1 + static_cast<int>((r.m_nTurn / 2) % 4);
                Head h{static_cast<uint32_t>(r.m_nRoom), static_cast<uint8_t>(member),
                       toAll ? kToAll : kToFirst, 0, NowNs()};
                std::memcpy(msg.data(), &h, sizeof h);
                result.m_bFailed |= !SendAll(r.m_Fds[member], msg.data(), size);
                ++r.m_nTurn;
                ++result.m_nSent;
                r.m_Next += period;
            }
            next = std::min(next, r.m_Next);
        }
        // Sending may have passed the next due time, and a negative timeout would be rejected.
        const auto wait = std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now()).count());
        const timespec timeout{wait / 1000000000, wait % 1000000000};
        // Takes nanoseconds; epoll_wait counts in whole milliseconds, too coarse for this pacing.
        const int n = epoll_pwait2(ep, events, 512, &timeout, nullptr);
        // Decided by the time of receipt and once for the batch, so a message sent during the
        // warm-up may still be counted.
        const bool recording = Clock::now() >= measureFrom;
        for (int i = 0; i < n; ++i) {
            Conn& c = conns[static_cast<std::size_t>(events[i].data.u64)];
            const bool open = ReadMessages(c, size, [&](const Head& h, const char*) {
                if (recording) {
                    result.m_LatencyNs.push_back(NowNs() - h.m_nStampNs);
                }
            });
            // A connection closed by the relay marks the run as failed, which also ends the loop.
            result.m_bFailed |= !open;
        }
    }
    close(ep);
}

// Connects all rooms, waits for the relay's go byte, runs the client threads and writes the
// summary to resultFd. Its return value becomes the child's exit status.
int RunClients(const Options& opt, const sockaddr_in& address, int goFd, int resultFd) {
    std::vector<std::vector<ClientRoom>> shards(static_cast<std::size_t>(opt.m_nClientThreads));
    std::vector<char> hello(static_cast<std::size_t>(opt.m_nSize), 0);
    for (long r = 0; r < opt.m_nRooms; ++r) {
        ClientRoom room;
        room.m_nRoom = r;
        for (int m = 0; m < kMembers; ++m) {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0 ||
                connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                std::perror("relay floor: connect");
                return 1;
            }
            SetNoDelay(fd);
            // Tells the relay which room and member the connection is, so it need not rely on the
            // order of accepts.
            const Head h{static_cast<uint32_t>(r), static_cast<uint8_t>(m), kHello, 0, 0};
            std::memcpy(hello.data(), &h, sizeof h);
            if (!SendAll(fd, hello.data(), hello.size())) {
                std::perror("relay floor: hello");
                return 1;
            }
            room.m_Fds[m] = fd;
        }
        // Deals whole rooms out in turn, so the five connections of one stay together.
        shards[static_cast<std::size_t>(r % opt.m_nClientThreads)].push_back(room);
    }
    char go = 0;
    // The byte arrives once the relay has accepted all connections and created its threads. End of
    // file instead means that the relay is gone.
    if (read(goFd, &go, 1) != 1) {
        return 1;
    }
    const auto start = Clock::now();
    std::vector<ClientResult> results(shards.size());
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < shards.size(); ++t) {
        threads.emplace_back([&, t] { ClientThread(shards[t], opt, start, results[t]); });
    }
    for (auto& t : threads) {
        t.join();
    }
    std::vector<int64_t> all;
    long sent = 0;
    bool failed = false;
    for (auto& r : results) {
        all.insert(all.end(), r.m_LatencyNs.begin(), r.m_LatencyNs.end());
        sent += r.m_nSent;
        failed |= r.m_bFailed;
    }
    std::sort(all.begin(), all.end());
    // Picks a sample without interpolating: for 1000 samples, 0.99 * 999 = 989.01 selects index
    // 989. The result is in milliseconds, or 0 without samples.
    auto at = [&](double q) {
        return all.empty()
                   ? 0.0
                   : static_cast<double>(
                         all[static_cast<std::size_t>(q * static_cast<double>(all.size() - 1))]) /
                         1e6;
    };
    char line[512];
    // RunRelay parses the first line of this text with sscanf, so its wording must match there.
    const int len = std::snprintf(
        line, sizeof line,
        "deliveries measured: %zu (%.0f/s), operations sent: %ld\nlatency ms: p50 %.3f  p99 %.3f  "
        "max %.3f\nclient failures: %s\n",
        all.size(), static_cast<double>(all.size()) / static_cast<double>(opt.m_nSeconds), sent,
        at(0.5), at(0.99), at(1.0), failed ? "yes" : "none");
    if (write(resultFd, line, static_cast<std::size_t>(len)) != len) {
        return 1;
    }
    return failed ? 1 : 0;
}

// Accepts and places the connections, starts the threads, releases the clients and measures this
// process's CPU time over their window. The report is then read and printed together with the cost
// per delivery.
int RunRelay(const Options& opt, int listener, int goFd, int resultFd, pid_t child) {
    RelayShared shared;
    const long connections = opt.m_nRooms * kMembers;
    // New slots have m_nFd at -1, which the hello check below takes as free.
    shared.m_Conns.resize(static_cast<std::size_t>(connections));
    std::vector<char> hello(static_cast<std::size_t>(opt.m_nSize));
    for (long i = 0; i < connections; ++i) {
        const int fd = accept(listener, nullptr, nullptr);
        Head h{};
        if (fd < 0 || !ReadAll(fd, hello.data(), hello.size())) {
            std::perror("relay floor: accept");
            return 1;
        }
        std::memcpy(&h, hello.data(), sizeof h);
        const long index = static_cast<long>(h.m_nRoom) * kMembers + h.m_nMember;
        // The member needs its own check: room 0 with member 7 would give index 7, the slot of
        // room 1, member 2. A slot already filled means a duplicate hello.
        if (h.m_nKind != kHello || h.m_nMember >= kMembers || index >= connections ||
            shared.m_Conns[static_cast<std::size_t>(index)].m_nFd >= 0) {
            std::cerr << "relay floor: bad hello\n";
            return 1;
        }
        SetNoDelay(fd);
        shared.m_Conns[static_cast<std::size_t>(index)].m_nFd = fd;
    }
    std::vector<std::vector<long>> rooms(static_cast<std::size_t>(opt.m_nServerThreads));
    for (long r = 0; r < opt.m_nRooms; ++r) {
        rooms[static_cast<std::size_t>(r % opt.m_nServerThreads)].push_back(r);
    }
    std::vector<std::thread> threads;
    for (auto& mine : rooms) {
        // mine refers to an element of rooms, which has to outlive the threads.
        threads.emplace_back(
            [&] { RelayThread(shared, mine, static_cast<std::size_t>(opt.m_nSize)); });
    }
    const char go = 1;
    if (write(goFd, &go, 1) != 1) {
        return 1;
    }
    std::this_thread::sleep_for(kWarmUp);
    rusage before{}, after{};
    // Covers all threads of this process but not the running child, so client work stays out of
    // the relay's figure. This thread only sleeps meanwhile.
    getrusage(RUSAGE_SELF, &before);
    std::this_thread::sleep_for(std::chrono::seconds(opt.m_nSeconds));
    getrusage(RUSAGE_SELF, &after);
    std::string report;
    char buf[512];
    ssize_t n = 0;
    // Blocks until the child closes its end, so the relay threads keep serving while the clients
    // finish.
    while ((n = read(resultFd, buf, sizeof buf)) > 0) {
        report.append(buf, static_cast<std::size_t>(n));
    }
    // Must come after the report: stopping sooner would leave the clients' last messages
    // undelivered.
    shared.m_bStop = true;
    for (auto& t : threads) {
        t.join();
    }
    int status = 0;
    waitpid(child, &status, 0);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    const double user = seconds(after.ru_utime) - seconds(before.ru_utime);
    const double system = seconds(after.ru_stime) - seconds(before.ru_stime);
    double perSecond = 0;
    unsigned long measured = 0;
    // If the report is empty or does not match, both values stay 0 and the guards below avoid a
    // division by zero.
    std::sscanf(report.c_str(), "deliveries measured: %lu (%lf/s)", &measured, &perSecond);
    const double deliveries = perSecond * static_cast<double>(opt.m_nSeconds);
    std::cout << report;
    // For example, 3 CPU seconds in a 10 second window are 30% of one core; over 1.5 million
    // deliveries that is 2 us each.
    std::printf("relay CPU: %.1f%% of one core, per delivery %.2f us (user %.2f, system %.2f)\n",
                (user + system) / static_cast<double>(opt.m_nSeconds) * 100,
                deliveries > 0 ? (user + system) / deliveries * 1e6 : 0.0,
                deliveries > 0 ? user / deliveries * 1e6 : 0.0,
                deliveries > 0 ? system / deliveries * 1e6 : 0.0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

const char* const kUsage =
    "usage: napoleon-relay-floor [--rooms R] [--seconds S] [--rate PER_ROOM] [--server-threads T]\n"
    "           [--client-threads N] [--size BYTES] [--server-cpus LIST] [--client-cpus LIST]\n";

// The whole text must be a number within low and high, so "10x" is refused. On failure out keeps
// its default.
template <typename T>
bool ParseNumber(std::string_view text, T& out, T low, T high) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Each option takes a value, so a name in last place is an error, even an unknown one.
        if (i + 1 >= argc) {
            std::cerr << "napoleon-relay-floor: " << name << " needs a value\n";
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--rooms") {
            ok = ParseNumber(value, opt.m_nRooms, 1L, 3900L);
        } else if (name == "--seconds") {
            ok = ParseNumber(value, opt.m_nSeconds, 1L, 3600L);
        } else if (name == "--rate") {
            ok = ParseNumber(value, opt.m_fRate, 0.1, 1000.0);
        } else if (name == "--server-threads") {
            ok = ParseNumber(value, opt.m_nServerThreads, 1L, 64L);
        } else if (name == "--client-threads") {
            ok = ParseNumber(value, opt.m_nClientThreads, 1L, 64L);
        } else if (name == "--size") {
            // A message has to hold at least its head, which is copied to and from the buffers
            // unchecked.
            ok = ParseNumber(value, opt.m_nSize, static_cast<long>(sizeof(Head)), 4096L);
        } else if (name == "--server-cpus" || name == "--client-cpus") {
            // Checked here so that a bad list is a usage error; PinProcess parses the stored text
            // again.
            ok = ParseCpus(value).has_value();
            (name == "--server-cpus" ? opt.m_strServerCpus : opt.m_strClientCpus) = value;
        } else {
            std::cerr << "napoleon-relay-floor: unknown option " << name << "\n" << kUsage;
            return std::nullopt;
        }
        if (!ok) {
            std::cerr << "napoleon-relay-floor: bad value for " << name << ": " << value << "\n";
            return std::nullopt;
        }
    }
    return opt;
}

}  // namespace

// Exit status 2 means bad arguments, 1 a failed run or setup. The parent becomes the relay and the
// child the clients.
int main(int argc, char** argv) {
    const auto parsed = ParseOptions(argc, argv);
    if (!parsed) {
        return 2;
    }
    const Options& opt = *parsed;
    RaiseFdLimit();
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0, so the kernel picks a free one; getsockname then writes it into
    // address, which the child inherits.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4096) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("relay floor: listen");
        return 1;
    }
    // go carries the start byte from relay to clients, result the summary text back.
    int go[2], result[2];
    if (pipe(go) != 0 || pipe(result) != 0) {
        std::perror("relay floor: pipe");
        return 1;
    }
    std::printf(
        "relay floor: %ld rooms (%ld connections), %.1f operations/s per room, %ld s measured, "
        "%ld relay threads on CPUs %s, %ld client threads on CPUs %s\n",
        opt.m_nRooms, opt.m_nRooms * kMembers, opt.m_fRate, opt.m_nSeconds, opt.m_nServerThreads,
        opt.m_strServerCpus.empty() ? "any" : opt.m_strServerCpus.c_str(), opt.m_nClientThreads,
        opt.m_strClientCpus.empty() ? "any" : opt.m_strClientCpus.c_str());
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(stdout);
    // Done before any thread exists, since only the calling thread continues in the child.
    const pid_t child = fork();
    if (child < 0) {
        std::perror("relay floor: fork");
        return 1;
    }
    if (child == 0) {
        close(listener);
        // Holding this end itself, the child would never see end of file if the relay died before
        // the go byte.
        close(go[1]);
        close(result[0]);
        if (!PinProcess(opt.m_strClientCpus)) {
            std::perror("relay floor: client CPUs");
            return 1;
        }
        const int rc = RunClients(opt, address, go[0], result[1]);
        close(result[1]);
        // Leaves without running the exit handlers and stdio flushes inherited from the parent.
        _exit(rc);
    }
    close(go[0]);
    // Otherwise the relay's own copy would keep the result pipe open and its read loop would not
    // end.
    close(result[1]);
    // Pinned after the fork, so the clients do not inherit the relay's CPUs.
    if (!PinProcess(opt.m_strServerCpus)) {
        std::perror("relay floor: server CPUs");
        return 1;
    }
    return RunRelay(opt, listener, go[1], result[0], child);
}
