/*
 * Runs the ad, link and settings code on a headless engine and checks its effects from outside:
 * what the ad service showed, which addresses the device opened, which events were sent and what
 * was logged. The fixture puts its own device, ad service and analytics sink into process-wide
 * slots and keeps plain pointers to the first two for the assertions. Tests act on a component and
 * then call StepFrames, because loading, opening and removal are checked after the frames that
 * carry them out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/text/Defines.h"
#include "platform/core/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/services/AdService.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/ServicePump.h"
#include "platform/ui/Widgets.h"
#include "services/AdBanner.h"
#include "services/AdInitialize.h"
#include "services/AdInterstitial.h"
#include "services/GoToWebSite.h"
#include "services/ServiceSettings.h"

namespace {

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        auto device = std::make_unique<platform::HeadlessDeviceServices>();
        // Taken before the move: from the next line on the object belongs to Services, and this
        // pointer only observes it.
        m_pDevice = device.get();
        platform::Services::SetDevice(std::move(device));
        auto ads = std::make_unique<platform::TestAdService>();
        m_pAds = ads.get();
        platform::Ads::SetService(std::move(ads));
        // This flag is static and may still be set by an earlier test in the process; the ad
        // service made just above has not been started yet.
        AdInitialize::initialized = false;
        // SetSink hands back the sink it replaces, which the destructor puts back; the new one
        // captures this and must not outlive the fixture.
        m_sink = platform::Analytics::SetSink(
            [this](const std::string& name, const platform::Analytics::Params&) {
                m_events.push_back(name);
            });
        platform::Node& pump = driver.engine().CreateNode("Platform");
        pump.AddComponent<platform::ServicePump>();
        pump.DontDestroyOnLoad();
    }
    // The engine goes first, while the device, ad service and sink are still in place for
    // components that use them as they are destroyed. From then on driver refers to nothing.
    ~ServicesTest() override {
        m_pDriver.reset();
        platform::Analytics::SetSink(std::move(m_sink));
        platform::Ads::SetService(nullptr);
        platform::Services::SetDevice(nullptr);
    }

    platform::LogCapture m_log;
    platform::HeadlessDeviceServices* m_pDevice = nullptr;
    platform::TestAdService* m_pAds = nullptr;
    std::vector<std::string> m_events;
    platform::Analytics::Sink m_sink;
    std::unique_ptr<platform::HeadlessDriver> m_pDriver =
        std::make_unique<platform::HeadlessDriver>();
    // Bound to *m_pDriver, so it has to stay declared after it.
    platform::HeadlessDriver& driver = *m_pDriver;
};

TEST_F(ServicesTest, AdServiceStartsOnce) {
    AdInitialize::Initialize();
    AdInitialize::Initialize();
    EXPECT_EQ(platform::Ads::Service().InitializeCount(), 1);
}

TEST_F(ServicesTest, InterstitialShowsAtMostOnce) {
    AdInterstitial* ad = AdInterstitial::instance();
    int opened = 0;
    ad->OnOpening = [&] { ++opened; };
    driver.StepFrames(1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ad->Show();
    driver.StepFrames(1);
    EXPECT_EQ(m_pAds->ShownInterstitials(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ad->m_bAlreadyShow);
    AdInterstitial::Destroy();
    driver.StepFrames(1);
    EXPECT_TRUE(AdInterstitial::IsNull());
    EXPECT_TRUE(m_pAds->Placeholders().empty());
}

TEST_F(ServicesTest, BannerHiddenUntilShownAndGoneWithItsScene) {
    driver.engine().RegisterScene("A", [](platform::Node& root) {
        root.AddChild("AdBanner").AddComponent<AdBanner>().m_bAwakeAd = false;
    });
    driver.engine().RegisterScene("B", [](platform::Node&) {});
    driver.LoadScene("A");
    driver.StepFrames(1);
    auto* banner = driver.GetComponent<AdBanner>("AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->HasBannerView());
    EXPECT_FALSE(banner->IsShown());
    banner->Show();
    EXPECT_TRUE(banner->IsShown());
    // Loading B takes the banner away with scene A, so the pointer must not be used from here on;
    // the ad service's placeholders tell whether the view went too.
    driver.LoadScene("B");
    driver.StepFrames(1);
    EXPECT_TRUE(m_pAds->Placeholders().empty());
}

TEST_F(ServicesTest, LinkButtonOpensInTheSecondFrameOnceForTwoTaps) {
    driver.engine().RegisterScene("Links", [](platform::Node& root) {
        platform::Button& button =
            platform::Widgets::AddButton(root, "Link", "リンク", {200, 80}, {0, 0});
        button.node().AddComponent<GoToWebSite>().URL = "https://example.org/rules";
        platform::Button& empty =
            platform::Widgets::AddButton(root, "Empty", "空", {200, 80}, {0, 200});
        empty.node().AddComponent<GoToWebSite>();
    });
    driver.LoadScene("Links");
    driver.StepFrames(1);
    auto* link = driver.GetComponent<GoToWebSite>("Link");
    link->OnNodeClicked();
    link->OnNodeClicked();
    // Both clicks came before this frame. Nothing may open in it; the next one opens the address
    // once and puts countDown back to INVALID_RESERVE, so three more frames add nothing.
    driver.StepFrames(1);
    EXPECT_TRUE(m_pDevice->m_OpenedURLs.empty());
    driver.StepFrames(1);
    ASSERT_EQ(m_pDevice->m_OpenedURLs.size(), 1u);
    EXPECT_EQ(m_pDevice->m_OpenedURLs[0], "https://example.org/rules");
    EXPECT_EQ(link->countDown, GoToWebSite::INVALID_RESERVE);
    driver.StepFrames(3);
    EXPECT_EQ(m_pDevice->m_OpenedURLs.size(), 1u);
    EXPECT_EQ(m_events, std::vector<std::string>{"GoToWebSite"});

    // This button has no URL: the tap lands, yet the count stays at the one address opened before.
    ASSERT_TRUE(driver.Tap("Empty"));
    driver.StepFrames(3);
    EXPECT_EQ(m_pDevice->m_OpenedURLs.size(), 1u);
}

TEST_F(ServicesTest, SettingsFileIsReadAndInstalled) {
    const auto path = std::filesystem::temp_directory_path() / "napoleon-services-test.conf";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load reads it.
    std::ofstream(path) << "# addresses\n"
                           "store-redirect-url = https://example.org/store#app\n"
                           "explain-url=https://example.org/rules # the details page\n"
                           "banner-android = ca-app-1\n"
                           "nonsense = 1\n";
    ServiceSettings settings = ServiceSettings::Load(path);
    EXPECT_EQ(settings.m_strStoreRedirectURL, "https://example.org/store#app");
    EXPECT_EQ(settings.m_strExplainURL, "https://example.org/rules");
    EXPECT_EQ(settings.m_strBannerAndroid, "ca-app-1");
    EXPECT_EQ(settings.m_strInterstitialAndroid, "");
    // The one error comes from the unknown key nonsense; the missing interstitial key leaves its
    // field empty without a message.
    EXPECT_EQ(m_log.Errors().size(), 1u);
    ServiceSettings::Install(settings);
    EXPECT_EQ(Defines::General::GetStoreRedirectURL(), "https://example.org/store#app");
    ServiceSettings::Install({});
    EXPECT_EQ(Defines::General::GetStoreRedirectURL(), "");
    std::filesystem::remove(path);
    EXPECT_EQ(ServiceSettings::Load(path).m_strExplainURL, "");  // no file: all empty
}

}  // namespace
