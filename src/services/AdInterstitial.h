#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/singleton/Manager.h"

// The one full-screen ad of a match: created (and loading) at the match start, shown at most
// once by the result screen, then destroyed so that the next match loads a fresh one.
class AdInterstitial : public Manager<AdInterstitial> {
public:
    using Callback = std::function<void()>;

    std::string m_strAndroid_AdUnitID;  // empty: the configured identifiers
    std::string m_striOS_AdUnitID;
    Callback OnLoaded;
    Callback OnFailedToLoad;
    Callback OnOpening;
    Callback OnClosed;
    Callback OnAdFailedToShow;
    Callback OnAdDidRecordImpression;
    Callback OnPaidEvent;
    Callback OnClicked;
    bool m_bAlreadyShow = false;
    std::string m_strAdUnitID;

    bool IsLoaded() const;
    // At most once per instance, and only when the service can show the ad.
    void Show();

protected:
    void InitializeInternal() override;
    void OnDestroy() override;

private:
    void Load();
    static void Call(const Callback& callback) {
        if (callback) {
            callback();
        }
    }

    int m_nAd = 0;  // 0: none loaded
    uint64_t m_nGeneration = 0;
    static inline uint64_t s_nGenerations = 0;
};
