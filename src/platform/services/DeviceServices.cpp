/*
 * Implements the installed device services in two forms: a headless one that stores requests in
 * its members, and a desktop one that asks the system. Callers go through Services::Device, which
 * returns whichever object was last set. Both forms pass addresses through the same IsWebAddress
 * check before recording or launching them. On the desktop, opening an address and revealing a
 * shared image both go through the replaceable launcher, which is Spawn by default.
 */
#include "platform/services/DeviceServices.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {
namespace {

std::unique_ptr<DeviceServices>& Installed() {
    static std::unique_ptr<DeviceServices> device = std::make_unique<HeadlessDeviceServices>();
    return device;
}

// Only s is lowered, so prefix must already be in lower case. The cast to unsigned char is needed
// because std::tolower is undefined for negative values other than EOF.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string NameOf(NetworkReachability e) {
    switch (e) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached for a value cast from an integer outside the enum; it is shown as its number.
    return std::to_string(static_cast<int32_t>(e));
}

bool DeviceServices::IsWebAddress(const std::string& url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // The unsigned comparison lets UTF-8 bytes (0x80 and up) pass; as signed chars they would be
    // negative and count as control characters.
    const bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7F;
    });
    if (!clean) {
        return false;
    }
    // A host must follow the scheme (user info and port allowed, an empty host not).
    const std::size_t end = url.find_first_of("/?#", rest);
    std::string authority = url.substr(rest, end == std::string::npos ? end : end - rest);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) {
        authority = authority.substr(at + 1);
    }
    return !authority.empty() && authority[0] != ':';
}

DeviceServices& Services::Device() {
    return *Installed();
}

// Replacing the object destroys the old one, so a reference taken earlier from Device() must not
// be used afterwards. Null brings back a new headless device.
void Services::SetDevice(std::unique_ptr<DeviceServices> device) {
    Installed() = device ? std::move(device) : std::make_unique<HeadlessDeviceServices>();
}

// --- Headless ---------------------------------------------------------------------------

bool HeadlessDeviceServices::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error(url + "は無効");
        return false;
    }
    m_OpenedURLs.push_back(url);
    return true;
}

bool HeadlessDeviceServices::Share(const std::string& text, const std::string& url,
                                   const std::string& imagePath) {
    m_Shares.push_back({text, url, imagePath});
    return true;
}

bool HeadlessDeviceServices::RequestStoreReview() {
    // Counted before the answer is given, so refused requests are counted too.
    ++m_nReviewRequests;
    return m_bReviewSucceeds;
}

// --- Desktop ----------------------------------------------------------------------------

DesktopDeviceServices::DesktopDeviceServices() : m_launcher(&DesktopDeviceServices::Spawn) {
    const char* offline = std::getenv("NAPOLEON_OFFLINE");
    // Only the exact value "1" forces offline; "true" or an empty value does not.
    m_bForceOffline = offline != nullptr && std::string(offline) == "1";
}

bool DesktopDeviceServices::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* it = list; it != nullptr && !found; it = it->ifa_next) {
        // getifaddrs may list an interface with no address, so the pointer is checked before the
        // family is read.
        if (it->ifa_addr == nullptr) {
            continue;
        }
        const int family = it->ifa_addr->sa_family;
        const unsigned flags = it->ifa_flags;
        // An interface counts only if it carries IPv4 or IPv6, is both up and running, and is not
        // loopback. The first match ends the loop, and the list is freed on either outcome.
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
                (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

NetworkReachability DesktopDeviceServices::Reachability() {
    if (m_bForceOffline || !HasNetworkInterface()) {
        return NetworkReachability::NotReachable;
    }
    // Any usable interface is reported as local network; the kind of link is not examined, nor
    // whether a remote host answers.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool DesktopDeviceServices::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    // The pointers refer to the strings in argv, which stay alive through the spawn call. The
    // array must end in a null pointer, as exec-style argument lists do.
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    // The program is looked up in PATH. Success means only that the process was started; its exit
    // status is collected later and not reported.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        Log::Error(argv[0] + "を起動できない");
        return false;
    }
    // The opener returns quickly; reap it off the frame thread so no zombie is left.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool DesktopDeviceServices::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error(url + "は無効");
        return false;
    }
    // "--" is not understood by xdg-open; the address cannot start with '-' anyway because
    // it starts with its scheme.
    return m_launcher({"xdg-open", url});
}

bool DesktopDeviceServices::Share(const std::string& text, const std::string& url,
                                  const std::string& imagePath) {
    if (!m_clipboard) {
        return false;
    }
    const std::string full = url.empty() ? text : text + "\n" + url;
    if (!m_clipboard(full)) {
        return false;
    }
    std::error_code ec;
    // The clipboard alone decides the result: a missing image or a failed launch still returns
    // true. The error_code overload keeps a failed file check from throwing.
    if (!imagePath.empty() && std::filesystem::is_regular_file(imagePath, ec)) {
        const std::string folder = std::filesystem::path(imagePath).parent_path().string();
        m_launcher({"xdg-open", folder});
    }
    return true;
}

bool DesktopDeviceServices::RequestStoreReview() {
    return false;
}

}  // namespace platform
