/*
 * Compares the process's soft descriptor limit with what the connection cap needs, raises it if it
 * falls short, and judges the result by reading it back.
 */
#include "DescriptorLimit.h"

#include <sys/resource.h>

namespace roomserver {

bool EnsureDescriptorLimit(std::size_t maxConnections, std::string& error) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        error = "cannot read the file descriptor limit";
        return false;
    }
    const auto needed = static_cast<rlim_t>(maxConnections + kSpareDescriptors);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        const rlim_t hard = limit.rlim_max;
        // With 1000 connections, 1064 are needed: a hard limit of 4096 gives 1064, one of 1050
        // gives 1050 and fails below.
        limit.rlim_cur = hard == RLIM_INFINITY ? needed : std::min(needed, hard);
        setrlimit(RLIMIT_NOFILE, &limit);
        // Reads the limit in force, because setrlimit's result is not checked.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        error = "max-connections " + std::to_string(maxConnections) + " needs " +
                std::to_string(needed) + " file descriptors, but the limit is " +
                std::to_string(limit.rlim_cur) +
                " (raise it with ulimit -n, or lower max-connections)";
        return false;
    }
    return true;
}

}  // namespace roomserver
