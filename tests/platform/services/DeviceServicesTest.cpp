/*
 * Checks which addresses may be opened and what the desktop and headless device services do with a
 * request. The desktop service is given a launcher and a clipboard that record their input, so no
 * program starts and the real clipboard stays untouched. The headless one keeps its requests in
 * fields that the last test reads.
 */
#include "platform/services/DeviceServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace platform {
namespace {

TEST(DeviceServicesTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        std::string url;
        bool ok;
    };
    const std::vector<Case> cases{
        {"https://example.com/napoleon", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"https://user@example.com:8443/x", true},
        {"https://twitter.com/intent/tweet?text=%E3%83%8A", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\t", false},
        {"--help", false},
        {" https://example.com", false},
        {"", false},
        {"example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceServices::IsWebAddress(c.url), c.ok) << c.url;
    }
}

TEST(DeviceServicesTest, DesktopOpensAnAddressAsOneArgumentOfTheOpener) {
    LogCapture log;
    DesktopDeviceServices desktop;
    std::vector<std::vector<std::string>> launched;
    desktop.SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // A shell would split this address at the semicolon; it has to reach the opener whole, as one
    // element of the argument list.
    EXPECT_TRUE(desktop.OpenURL("https://example.com/?q=a;b"));
    EXPECT_FALSE(desktop.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(desktop.OpenURL("https://x.example/$(reboot) now"));
    // Three addresses were tried and one launch recorded, so the refused ones never got as far as
    // the launcher.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.com/?q=a;b"}));
    EXPECT_TRUE(log.HasError("file:///etc/passwdは無効"));
}

TEST(DeviceServicesTest, DesktopShareCopiesTextAndLinkAndRevealsTheImageFolder) {
    DesktopDeviceServices desktop;
    std::vector<std::vector<std::string>> launched;
    desktop.SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    EXPECT_FALSE(desktop.Share("text", "https://example.com", ""));  // no clipboard: failure

    std::string copied;
    desktop.SetClipboard([&](const std::string& text) {
        copied = text;
        return true;
    });
    const auto dir = std::filesystem::temp_directory_path() / "napoleon_share_test";
    std::filesystem::create_directories(dir);
    const auto image = dir / "game_end.png";
    // The temporary stream closes at the end of this statement, so the image is on disk before
    // Share looks for it.
    std::ofstream(image) << "png";
    EXPECT_TRUE(desktop.Share("#ナポレオン 勝利", "https://example.com", image.string()));
    EXPECT_EQ(copied, "#ナポレオン 勝利\nhttps://example.com");
    // This also shows that the failed share above, made without a clipboard, launched nothing.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0][1], dir.string());

    EXPECT_TRUE(desktop.Share("only text", "", (dir / "missing.png").string()));
    // An empty link adds no line break after the text, and a missing image does not make the share
    // fail.
    EXPECT_EQ(copied, "only text");
    EXPECT_EQ(launched.size(), 1u);  // nothing to reveal
    std::filesystem::remove_all(dir);
}

TEST(DeviceServicesTest, ForcedOfflineAndTheStoreOnDesktop) {
    DesktopDeviceServices desktop;
    desktop.SetForceOffline(true);
    EXPECT_EQ(desktop.Reachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(desktop.RequestStoreReview());
}

TEST(DeviceServicesTest, HeadlessRecordsRequests) {
    HeadlessDeviceServices headless;
    EXPECT_TRUE(headless.OpenURL("https://example.com"));
    EXPECT_FALSE(headless.OpenURL("mailto:a@b.c"));
    // The refused mailto address is not recorded either.
    EXPECT_EQ(headless.m_OpenedURLs, std::vector<std::string>{"https://example.com"});
    headless.m_bReviewSucceeds = true;
    EXPECT_TRUE(headless.RequestStoreReview());
    EXPECT_EQ(headless.m_nReviewRequests, 1);
    EXPECT_EQ(NameOf(NetworkReachability::ReachableViaLocalAreaNetwork),
              "ReachableViaLocalAreaNetwork");
}

}  // namespace
}  // namespace platform
