#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/AdService.h"

// A banner ad placed in a scene. It loads when created and is hidden at once unless
// m_bAwakeAd; it goes with its scene.
class AdBanner : public platform::Component {
public:
    enum class E_AD_SIZE : int32_t {
        Banner = 0,
        MediumRectangle = 1,
        IABBanner = 2,
        Leaderboard = 3,
        SmartBanner = 4,
        Adaptive = 5,
    };

    std::string m_strAndroid_AdUnitID;  // empty: the configured banner identifier
    std::string m_striOS_AdUnitID;
    bool m_bAwakeAd = true;
    E_AD_SIZE m_eAdSize = E_AD_SIZE::Banner;
    platform::AdService::Position m_AdPosition = platform::AdService::Position::Bottom;
    std::string m_strAdUnitID;

    void Show();
    void Hide();
    bool HasBannerView() const { return m_nBannerView != 0; }
    bool IsShown() const { return m_bShown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Load();

    int m_nBannerView = 0;  // 0: none
    bool m_bShown = false;
};

std::string NameOf(AdBanner::E_AD_SIZE value);
