#include "services/AdBanner.h"

#include "services/AdInitialize.h"
#include "services/ServiceSettings.h"

void AdBanner::Awake() {
    AdInitialize::Initialize();
    // This build stands in for the Android one.
    m_strAdUnitID = !m_strAndroid_AdUnitID.empty() ? m_strAndroid_AdUnitID
                                                   : ServiceSettings::Current().m_strBannerAndroid;
    Load();
}

void AdBanner::Load() {
    // The view's events carry nothing the game needs; the handlers stay empty.
    m_nBannerView = platform::Ads::Service().CreateBanner(
        m_strAdUnitID, static_cast<int32_t>(m_eAdSize), m_AdPosition, {});
    m_bShown = true;
    if (!m_bAwakeAd) {
        Hide();
    }
}

void AdBanner::Show() {
    if (m_nBannerView != 0) {
        platform::Ads::Service().ShowBanner(m_nBannerView);
        m_bShown = true;
    }
}

void AdBanner::Hide() {
    if (m_nBannerView != 0) {
        platform::Ads::Service().HideBanner(m_nBannerView);
        m_bShown = false;
    }
}

void AdBanner::OnDestroy() {
    if (m_nBannerView == 0) {
        return;
    }
    // The service forgets the view with its callbacks, so a load that completes later finds
    // nothing to show.
    platform::Ads::Service().HideBanner(m_nBannerView);
    platform::Ads::Service().DestroyBanner(m_nBannerView);
    m_nBannerView = 0;
    m_bShown = false;
}

std::string NameOf(AdBanner::E_AD_SIZE value) {
    switch (value) {
        case AdBanner::E_AD_SIZE::Banner:
            return "Banner";
        case AdBanner::E_AD_SIZE::MediumRectangle:
            return "MediumRectangle";
        case AdBanner::E_AD_SIZE::IABBanner:
            return "IABBanner";
        case AdBanner::E_AD_SIZE::Leaderboard:
            return "Leaderboard";
        case AdBanner::E_AD_SIZE::SmartBanner:
            return "SmartBanner";
        case AdBanner::E_AD_SIZE::Adaptive:
            return "Adaptive";
    }
    return std::to_string(static_cast<int32_t>(value));
}
