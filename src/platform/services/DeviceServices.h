#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

// How the device reaches the network.
enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};
std::string NameOf(NetworkReachability e);

// The outside services a device offers the game, behind one interface so that the desktop and
// the headless runs differ only in the object installed.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    virtual NetworkReachability Reachability() = 0;
    // Opens a web address in the system's browser. Only http and https addresses are opened
    // (IsWebAddress); anything else is refused with false.
    virtual bool OpenURL(const std::string& url) = 0;
    // Offers a text, a link and optionally an image file to the user; whether it could.
    virtual bool Share(const std::string& text, const std::string& url,
                       const std::string& imagePath) = 0;
    // Asks the store for its review flow and launches it; false when there is no store or the
    // store refused.
    virtual bool RequestStoreReview() = 0;
    // The platform's permission check ("android.permission.WRITE_EXTERNAL_STORAGE"): desktop
    // programs may always write their own cache.
    virtual bool HasPermission(const std::string& /*permission*/) { return true; }

    // Absolute http:// or https:// address with a host and no spaces or control characters.
    static bool IsWebAddress(const std::string& url);
};

// The installed services (a headless recorder until the application sets one).
class Services {
public:
    static DeviceServices& Device();
    static void SetDevice(std::unique_ptr<DeviceServices> device);
};

// The services of a run without a desktop: every request is recorded; reachability and the
// store's answer are set by the test.
class HeadlessDeviceServices : public DeviceServices {
public:
    struct ShareRequest {
        std::string text;
        std::string url;
        std::string imagePath;
    };

    NetworkReachability Reachability() override { return m_eReachability; }
    bool OpenURL(const std::string& url) override;
    bool Share(const std::string& text, const std::string& url,
               const std::string& imagePath) override;
    bool RequestStoreReview() override;
    bool HasPermission(const std::string& permission) override {
        return m_DeniedPermissions.count(permission) == 0;
    }

    NetworkReachability m_eReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::set<std::string> m_DeniedPermissions;  // every other permission is granted
    bool m_bReviewSucceeds = false;
    std::vector<std::string> m_OpenedURLs;
    std::vector<ShareRequest> m_Shares;
    int m_nReviewRequests = 0;
};

// The desktop: reachability from the network interfaces, addresses handed to the desktop's
// opener as an argument (no shell), share through a clipboard hook (the window backend sets
// it) plus a reveal of the image's folder, and no store.
class DesktopDeviceServices : public DeviceServices {
public:
    using Clipboard = std::function<bool(const std::string& text)>;
    // Runs a program with arguments, no shell; returns whether it could be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    DesktopDeviceServices();

    NetworkReachability Reachability() override;
    bool OpenURL(const std::string& url) override;
    bool Share(const std::string& text, const std::string& url,
               const std::string& imagePath) override;
    bool RequestStoreReview() override;

    // The setting that keeps the game offline whatever the interfaces say (also the
    // environment variable NAPOLEON_OFFLINE=1).
    void SetForceOffline(bool offline) { m_bForceOffline = offline; }
    void SetClipboard(Clipboard clipboard) { m_clipboard = std::move(clipboard); }
    void SetLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    // posix_spawnp of argv[0] with argv, detached; the default launcher.
    static bool Spawn(const std::vector<std::string>& argv);
    // An interface other than loopback is up and has an address.
    static bool HasNetworkInterface();

private:
    bool m_bForceOffline = false;
    Clipboard m_clipboard;
    Launcher m_launcher;
};

}  // namespace platform
