/*
 * Launches the running binary as a child process for a trial, collects its standard output through
 * a pipe and picks the p99, the server RSS and the client failure line out of that text. FindMax
 * climbs from its first count and passes each one to RunOnce as --rooms; the RunResult that comes
 * back decides whether the climb goes on. The wording of the printed summary is therefore an
 * interface: change it and the patterns here must follow.
 */
#pragma once

// --find-max: steps the number of rooms, each step two runs of this program (each with a fresh
// server), and reports the largest count at which every run kept p99 relay latency under the
// limit without a client failure.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace roomload {

// The defaults describe a run that did not hold, so an early return from RunOnce counts as a
// failure.
struct RunResult {
    bool m_bRan = false;
    bool m_bFailures = true;
    double m_fP99Ms = 0;
    double m_fRssMib = 0;
};

// Runs this program with args and reads its summary.
inline RunResult RunOnce(const std::vector<std::string>& args) {
    RunResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // argv needs writable char pointers, and copy owns the characters until the spawn call is
    // done.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // args becomes the whole argv, so its first element serves as argv[0].
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the read loop below would never see end of file.
    close(fds[1]);
    std::string out;
    char chunk[4096];
    ssize_t n = 0;
    while (rc == 0 && (n = read(fds[0], chunk, sizeof chunk)) > 0) {
        out.append(chunk, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (rc != 0) {
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::smatch m;
    const std::regex latency(R"(latency ms: p50 [0-9.]+  p99 ([0-9.]+))");
    const std::regex rss(R"(RSS: ([0-9.]+) MiB)");
    if (std::regex_search(out, m, latency)) {
        result.m_bRan = true;
        result.m_fP99Ms = std::stod(m[1].str());
    }
    if (std::regex_search(out, m, rss)) {
        result.m_fRssMib = std::stod(m[1].str());
    }
    // A missing line counts as failures too, for instance after a crash.
    result.m_bFailures = out.find("client failures: none") == std::string::npos;
    return result;
}

// args: the program's own arguments without --find-max, --step and --rooms.
inline int FindMax(const std::vector<std::string>& args, int first, int step, int limit,
                   int serverCores, double maxP99Ms) {
    std::optional<int> best;
    for (int rooms = first; rooms <= limit; rooms += step) {
        bool held = true;
        // The second run is skipped once the first has failed.
        for (int run = 1; run <= 2 && held; ++run) {
            std::vector<std::string> a = args;
            a.push_back("--rooms");
            a.push_back(std::to_string(rooms));
            const RunResult r = RunOnce(a);
            held = r.m_bRan && !r.m_bFailures && r.m_fP99Ms < maxP99Ms;
            std::printf("rooms %5d run %d: %s p99 %.2f ms, server RSS %.1f MiB%s\n", rooms, run,
                        held ? "held" : "FAILED", r.m_fP99Ms, r.m_fRssMib,
                        r.m_bFailures ? ", client failures" : "");
            std::fflush(stdout);
        }
        if (!held) {
            break;
        }
        // Set only after both runs held. With first 100, step 50 and a failure at 200, the answer
        // is 150.
        best = rooms;
    }
    if (!best) {
        std::printf("largest room count held: none (from %d rooms)\n", first);
        return 1;
    }
    std::printf("largest room count held: %d (%.0f rooms per server core on %d cores)\n", *best,
                static_cast<double>(*best) / serverCores, serverCores);
    return 0;
}

}  // namespace roomload
