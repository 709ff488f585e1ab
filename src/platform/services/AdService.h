#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The advertising service: banners placed on the screen and full-screen interstitials. Events
// are queued and delivered in DeliverEvents, which the frame loop calls once per frame, so
// every callback runs on the frame-loop thread.
class AdService {
public:
    enum class Position : int32_t {
        Top = 0,
        Bottom = 1,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
        Center
    };

    struct Callbacks {
        std::function<void()> onLoaded;
        std::function<void()> onFailedToLoad;
        std::function<void()> onOpening;
        std::function<void()> onClosed;
        std::function<void()> onFailedToShow;
        std::function<void()> onImpression;
        std::function<void()> onPaid;
        std::function<void()> onClicked;
    };

    virtual ~AdService() = default;

    // Starts the service; only the first call does anything.
    void Initialize();
    bool IsInitialized() const { return m_bInitialized; }
    int InitializeCount() const { return m_nStarts; }

    // `size` is the game's banner size value (0 Banner … 5 Adaptive).
    virtual int CreateBanner(const std::string& unitID, int32_t size, Position position,
                             Callbacks callbacks) = 0;
    virtual void ShowBanner(int banner) = 0;
    virtual void HideBanner(int banner) = 0;
    virtual void DestroyBanner(int banner) = 0;

    virtual int LoadInterstitial(const std::string& unitID, Callbacks callbacks) = 0;
    virtual bool CanShowInterstitial(int ad) const = 0;
    virtual void ShowInterstitial(int ad) = 0;
    virtual void DestroyInterstitial(int ad) = 0;

    // Runs the callbacks queued since the last call, in order.
    void DeliverEvents();
    bool HasPendingEvents() const { return !m_pending.empty(); }

protected:
    virtual void Start() {}
    void Post(std::function<void()> callback);

private:
    bool m_bInitialized = false;
    int m_nStarts = 0;
    std::vector<std::function<void()>> m_pending;
};

// The installed ad service (the desktop one, which has no ad network, until one is set).
class Ads {
public:
    static AdService& Service();
    static void SetService(std::unique_ptr<AdService> service);
};

// No ad network: banners show nothing and interstitials never load (their "failed to load"
// callback is delivered).
class DesktopAdService : public AdService {
public:
    int CreateBanner(const std::string& unitID, int32_t size, Position position,
                     Callbacks callbacks) override;
    void ShowBanner(int) override {}
    void HideBanner(int) override {}
    void DestroyBanner(int) override {}
    int LoadInterstitial(const std::string& unitID, Callbacks callbacks) override;
    bool CanShowInterstitial(int) const override { return false; }
    void ShowInterstitial(int) override {}
    void DestroyInterstitial(int) override {}

private:
    int m_nNextID = 1;
};

// A local service for tests and demos: every ad loads at once, is a labelled placeholder
// (Placeholders() lists what is on screen) and fires every callback. Showing an interstitial
// opens it; CloseInterstitial (the user's close) ends it.
class TestAdService : public AdService {
public:
    struct Placeholder {
        int id;
        std::string label;  // "テスト広告 (バナー)" or "テスト広告 (インタースティシャル)"
        bool fullScreen;
        Position position;  // where a banner sits
    };

    int CreateBanner(const std::string& unitID, int32_t size, Position position,
                     Callbacks callbacks) override;
    void ShowBanner(int banner) override;
    void HideBanner(int banner) override;
    void DestroyBanner(int banner) override;
    int LoadInterstitial(const std::string& unitID, Callbacks callbacks) override;
    bool CanShowInterstitial(int ad) const override;
    void ShowInterstitial(int ad) override;
    void DestroyInterstitial(int ad) override;

    void CloseInterstitial(int ad);
    std::vector<Placeholder> Placeholders() const;
    int ShownInterstitials() const { return m_nShown; }

private:
    struct Ad {
        Callbacks callbacks;
        Position position = Position::Bottom;
        bool fullScreen = false;
        bool visible = false;
        bool shown = false;
    };
    std::map<int, Ad> m_ads;
    int m_nNextID = 1;
    int m_nShown = 0;
};

}  // namespace platform
