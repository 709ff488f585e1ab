/*
 * Loads one full-screen ad and relays the service's callbacks to the public handler members.
 * Initialization readies the service, picks the ad unit and starts the load; Show then works at
 * most once, and OnDestroy gives the ad back. The handle m_nAd links these steps, 0 meaning there
 * is nothing to show or destroy.
 */
#include "services/AdInterstitial.h"

#include "platform/services/AdService.h"
#include "services/AdInitialize.h"
#include "services/ServiceSettings.h"

void AdInterstitial::InitializeInternal() {
    Manager<AdInterstitial>::InitializeInternal();
    AdInitialize::Initialize();
    m_strAdUnitID = !m_strAndroid_AdUnitID.empty()
                        ? m_strAndroid_AdUnitID
                        : ServiceSettings::Current().m_strInterstitialAndroid;
    Load();
}

void AdInterstitial::Load() {
    // The service's callbacks arrive in the frame loop and may come after this manager has
    // gone: each one finds the live instance and acts only when it is still the one that asked.
    const uint64_t generation = m_nGeneration = ++s_nGenerations;
    // The handler is looked up through the member pointer when the event fires, so one assigned
    // after Load is still called. If one manager loads as generation 1 and its successor as 2, a
    // late callback holding 1 finds 2 and does nothing.
    auto forward = [generation](Callback AdInterstitial::*member) {
        return [generation, member] {
            AdInterstitial* self = IsNull() ? nullptr : instance();
            if (self != nullptr && self->m_nGeneration == generation) {
                Call(self->*member);
            }
        };
    };
    platform::AdService::Callbacks callbacks;
    callbacks.onLoaded = forward(&AdInterstitial::OnLoaded);
    callbacks.onFailedToLoad = [generation] {
        AdInterstitial* self = IsNull() ? nullptr : instance();
        if (self != nullptr && self->m_nGeneration == generation) {
            // The handle is released and zeroed before the handler runs, so IsLoaded is already
            // false there and OnDestroy won't destroy the ad again.
            platform::Ads::Service().DestroyInterstitial(self->m_nAd);
            self->m_nAd = 0;
            Call(self->OnFailedToLoad);
        }
    };
    callbacks.onOpening = forward(&AdInterstitial::OnOpening);
    callbacks.onClosed = forward(&AdInterstitial::OnClosed);
    callbacks.onFailedToShow = forward(&AdInterstitial::OnAdFailedToShow);
    callbacks.onImpression = forward(&AdInterstitial::OnAdDidRecordImpression);
    callbacks.onPaid = forward(&AdInterstitial::OnPaidEvent);
    callbacks.onClicked = forward(&AdInterstitial::OnClicked);
    m_nAd = platform::Ads::Service().LoadInterstitial(m_strAdUnitID, std::move(callbacks));
}

bool AdInterstitial::IsLoaded() const {
    return m_nAd != 0 && platform::Ads::Service().CanShowInterstitial(m_nAd);
}

void AdInterstitial::Show() {
    if (m_bAlreadyShow || !IsLoaded()) {
        return;
    }
    // Set before the service is called, so a Show made from within one of its callbacks returns at
    // the check above.
    m_bAlreadyShow = true;
    platform::Ads::Service().ShowInterstitial(m_nAd);
}

void AdInterstitial::OnDestroy() {
    if (m_nAd != 0) {
        platform::Ads::Service().DestroyInterstitial(m_nAd);
        m_nAd = 0;
    }
}
