/*
 * Queues ad events and runs them later, for one service that has no ads and one that simulates
 * them. The services don't call back directly: they Post copies of the callbacks, and
 * DeliverEvents runs them in order. A caller therefore holds the returned id before the first
 * callback for it arrives.
 */
#include "platform/services/AdService.h"

#include <utility>

namespace platform {
namespace {

std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service = std::make_unique<DesktopAdService>();
    return service;
}

}  // namespace

void AdService::Initialize() {
    if (m_bInitialized) {
        return;
    }
    // Set before Start, so an override that calls Initialize again returns at once instead of
    // recursing.
    m_bInitialized = true;
    ++m_nStarts;
    Start();
}

void AdService::Post(std::function<void()> callback) {
    // Empty callbacks are dropped here, as calling an empty std::function throws; callers can
    // leave events unset.
    if (callback) {
        m_pending.push_back(std::move(callback));
    }
}

void AdService::DeliverEvents() {
    // Callbacks may post more (an ad that closes as it opens); those wait for the next frame.
    std::vector<std::function<void()>> now;
    // The loop walks its own vector, so a Post from a callback can't reallocate it midway.
    now.swap(m_pending);
    for (auto& callback : now) {
        callback();
    }
}

AdService& Ads::Service() {
    return *Installed();
}

void Ads::SetService(std::unique_ptr<AdService> service) {
    // Null restores the desktop service. The old service is destroyed with its queued events, and
    // references to it from Service() become invalid.
    Installed() = service ? std::move(service) : std::make_unique<DesktopAdService>();
}

// --- Desktop ----------------------------------------------------------------------------

int DesktopAdService::CreateBanner(const std::string&, int32_t, Position, Callbacks callbacks) {
    Post(callbacks.onFailedToLoad);
    return m_nNextID++;
}

int DesktopAdService::LoadInterstitial(const std::string&, Callbacks callbacks) {
    Post(callbacks.onFailedToLoad);
    return m_nNextID++;
}

// --- Test -------------------------------------------------------------------------------

int TestAdService::CreateBanner(const std::string&, int32_t, Position position,
                                Callbacks callbacks) {
    const int id = m_nNextID++;
    // Post takes its argument by value, so these copies must be made before callbacks is moved
    // into m_ads.
    Post(callbacks.onLoaded);
    Post(callbacks.onImpression);
    Post(callbacks.onPaid);
    // A banner starts visible, without a ShowBanner call.
    m_ads[id] = Ad{std::move(callbacks), position, false, true, false};
    return id;
}

void TestAdService::ShowBanner(int banner) {
    if (auto it = m_ads.find(banner); it != m_ads.end() && !it->second.fullScreen) {
        it->second.visible = true;
    }
}

void TestAdService::HideBanner(int banner) {
    if (auto it = m_ads.find(banner); it != m_ads.end() && !it->second.fullScreen) {
        it->second.visible = false;
    }
}

void TestAdService::DestroyBanner(int banner) {
    // Events already queued are copies and still run after the ad is erased.
    m_ads.erase(banner);
}

int TestAdService::LoadInterstitial(const std::string&, Callbacks callbacks) {
    const int id = m_nNextID++;
    Post(callbacks.onLoaded);
    m_ads[id] = Ad{std::move(callbacks), Position::Center, true, false, false};
    return id;
}

bool TestAdService::CanShowInterstitial(int ad) const {
    auto it = m_ads.find(ad);
    return it != m_ads.end() && it->second.fullScreen && !it->second.shown;
}

void TestAdService::ShowInterstitial(int ad) {
    auto it = m_ads.find(ad);
    if (it == m_ads.end() || !it->second.fullScreen) {
        return;
    }
    Ad& entry = it->second;
    // One showing per load: shown stays true after closing, so another attempt only queues
    // onFailedToShow.
    if (entry.shown) {
        Post(entry.callbacks.onFailedToShow);
        return;
    }
    entry.shown = true;
    entry.visible = true;
    ++m_nShown;
    Post(entry.callbacks.onOpening);
    Post(entry.callbacks.onImpression);
    Post(entry.callbacks.onPaid);
    Post(entry.callbacks.onClicked);
}

void TestAdService::CloseInterstitial(int ad) {
    auto it = m_ads.find(ad);
    // Closing before showing, or twice, queues no onClosed, since visible holds only between show
    // and close.
    if (it == m_ads.end() || !it->second.visible || !it->second.fullScreen) {
        return;
    }
    it->second.visible = false;
    Post(it->second.callbacks.onClosed);
}

void TestAdService::DestroyInterstitial(int ad) {
    m_ads.erase(ad);
}

std::vector<TestAdService::Placeholder> TestAdService::Placeholders() const {
    std::vector<Placeholder> out;
    // The map is ordered by id, so placeholders come out in creation order.
    for (const auto& [id, ad] : m_ads) {
        if (ad.visible) {
            out.push_back(
                {id, ad.fullScreen ? "テスト広告 (インタースティシャル)" : "テスト広告 (バナー)",
                 ad.fullScreen, ad.position});
        }
    }
    return out;
}

}  // namespace platform
