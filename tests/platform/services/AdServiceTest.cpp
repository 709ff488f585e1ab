/*
 * Checks the order and timing of ad callbacks on two services: the desktop one, which reports that
 * nothing loaded, and the test one, which plays a whole ad through placeholders. Requests only
 * queue their callbacks; DeliverEvents runs them, and a Recorder notes each by name so a test can
 * compare the sequence.
 */
#include "platform/services/AdService.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Recorder {
    std::vector<std::string> calls;
    // The returned callbacks hold this recorder's address, so it must stay in place and alive
    // until the last delivery. The names are matched to the callbacks by position.
    AdService::Callbacks Callbacks() {
        auto add = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        return {add("loaded"),     add("failed"),     add("opening"), add("closed"),
                add("showFailed"), add("impression"), add("paid"),    add("clicked")};
    }
};

TEST(AdServiceTest, InitializeStartsOnce) {
    DesktopAdService service;
    service.Initialize();
    service.Initialize();
    EXPECT_EQ(service.InitializeCount(), 1);
}

TEST(AdServiceTest, DesktopInterstitialsReportNotLoadedOnTheNextDelivery) {
    DesktopAdService service;
    Recorder r;
    const int ad = service.LoadInterstitial("unit", r.Callbacks());
    EXPECT_TRUE(r.calls.empty());  // callbacks come from the frame loop, never inside the call
    service.DeliverEvents();
    EXPECT_EQ(r.calls, std::vector<std::string>{"failed"});
    EXPECT_FALSE(service.CanShowInterstitial(ad));
}

TEST(AdServiceTest, TestServiceFiresEveryCallbackAndShowsOnce) {
    TestAdService service;
    Recorder r;
    const int ad = service.LoadInterstitial("unit", r.Callbacks());
    service.DeliverEvents();
    EXPECT_TRUE(service.CanShowInterstitial(ad));
    service.ShowInterstitial(ad);
    service.DeliverEvents();
    ASSERT_EQ(service.Placeholders().size(), 1u);
    EXPECT_TRUE(service.Placeholders()[0].fullScreen);
    service.CloseInterstitial(ad);
    // The ad was used up by the first showing, so this one ends in "showFailed" and leaves the
    // shown count at 1.
    service.ShowInterstitial(ad);
    service.DeliverEvents();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"loaded", "opening", "impression", "paid",
                                                 "clicked", "closed", "showFailed"}));
    EXPECT_EQ(service.ShownInterstitials(), 1);
    EXPECT_TRUE(service.Placeholders().empty());

    Recorder banner;
    const int b = service.CreateBanner("unit", 0, AdService::Position::Bottom, banner.Callbacks());
    service.HideBanner(b);
    EXPECT_TRUE(service.Placeholders().empty());
    // Hiding and showing a banner changes the placeholder list at once, with no delivery in
    // between, and the same id stays usable after hiding.
    service.ShowBanner(b);
    ASSERT_EQ(service.Placeholders().size(), 1u);
    EXPECT_EQ(service.Placeholders()[0].label, "テスト広告 (バナー)");
}

}  // namespace
}  // namespace platform
