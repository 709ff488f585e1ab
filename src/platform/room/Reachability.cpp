/*
 * Answers whether a host can be reached from the machine's interface list alone, without
 * contacting the host. A forced answer wins over detection, and a loopback host skips the
 * interface check.
 */
#include "platform/room/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace platform::room {

namespace {

// Below zero means no override; otherwise the number is the E_REACHABILITY value to report.
std::atomic<int> g_nOverride{-1};

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

bool HasUsableInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* it = list; it != nullptr && !found; it = it->ifa_next) {
        // An interface can appear once per address, and entries without one carry a null ifa_addr,
        // so that test must precede the family read.
        if (it->ifa_addr == nullptr || (it->ifa_flags & IFF_LOOPBACK) != 0 ||
            (it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_RUNNING) == 0) {
            continue;
        }
        const int family = it->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

E_REACHABILITY Reachability::Of(const std::string& host) {
    const int forced = g_nOverride.load();
    if (forced >= 0) {
        return static_cast<E_REACHABILITY>(forced);
    }
    if (IsLoopbackHost(host) || HasUsableInterface()) {
        return E_REACHABILITY::LOCAL_AREA_NETWORK;
    }
    return E_REACHABILITY::NOT_REACHABLE;
}

void Reachability::SetOverride(std::optional<E_REACHABILITY> value) {
    g_nOverride.store(value ? static_cast<int>(*value) : -1);
}

}  // namespace platform::room
