#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdDraws.h"
#include "engine/services/ServiceTypes.h"

namespace tw {

class DirectAds;

// Extras travel with a request ("collapsible" = "bottom" asks for a collapsible banner).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

enum class ScreenOrientation { Portrait, Landscape };
enum class AppState { Foreground, Background };

// A loaded interstitial or app-open ad of the direct network. Shown at most once. Its events arrive
// on the main loop.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    AdKind Kind() const { return kind_; }
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Show();
    void Destroy() { destroyed_ = true; }
    const AdInfo& Info() const { return info_; }

    ServiceEvent<> OnAdFullScreenContentOpened;
    ServiceEvent<> OnAdFullScreenContentClosed;
    ServiceEvent<const AdError&> OnAdFullScreenContentFailed;
    ServiceEvent<> OnAdClicked;
    ServiceEvent<> OnAdImpressionRecorded;
    ServiceEvent<const AdValue&> OnAdPaid;

private:
    friend class DirectAds;
    AdKind kind_ = AdKind::Interstitial;
    AdInfo info_;
    bool shown_ = false;
    bool destroyed_ = false;
};

// A banner view of the direct network: created hidden and empty, filled by LoadAd.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    ~BannerView();
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsVisible() const;
    bool IsCollapsible() const { return collapsible_; }

    ServiceEvent<> OnBannerAdLoaded;
    ServiceEvent<const AdError&> OnBannerAdLoadFailed;
    ServiceEvent<const AdValue&> OnAdPaid;
    ServiceEvent<> OnAdClicked;
    ServiceEvent<> OnAdImpressionRecorded;
    ServiceEvent<> OnAdFullScreenContentOpened;
    ServiceEvent<> OnAdFullScreenContentClosed;

private:
    friend class DirectAds;
    void PayImpression();
    std::string unit_;
    uint64_t overlayId_ = 0;
    uint64_t generation_ = 0;
    bool loaded_ = false;
    bool impressionPaid_ = false;
    bool collapsible_ = false;
    bool destroyed_ = false;
    AdInfo info_;
};

// Stand-in for the second ad network's SDK: ad objects created by asynchronous loads, banner views,
// and the application-state notifications, which arrive on a background thread as on the phone (the
// listener must move its handling onto the main loop). Everything else answers on the main loop.
class DirectAds : public EngineSystem {
public:
    static constexpr const char* NetworkName = "direct";
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    DirectAds();
    ~DirectAds() override;
    static DirectAds& Get() { return Engine::Get().System<DirectAds>(); }
    static DirectAds* Find() {
        return Engine::HasInstance() ? Engine::Get().FindSystem<DirectAds>() : nullptr;
    }

    // Kept for start-up code written against the phone's SDK; ad events always come on the main loop.
    void SetRaiseAdEventsOnMainThread(bool onMainThread) { raiseOnMainThread_ = onMainThread; }
    void Initialize(std::function<void()> onDone);
    bool IsInitialized() const { return initialized_; }

    void LoadInterstitial(const std::string& unit, const AdRequest& request, LoadCallback done);
    void LoadAppOpen(const std::string& unit, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback done);
    // An anchored banner at `position`, as wide as the screen.
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdPosition position);

    // Raised on a background thread (inline when the engine is single-threaded) when the application
    // goes to the background or comes back.
    ServiceEvent<AppState> AppStateChanged;
    // The engine's pause and resume, as the phone reports them (the watcher object calls it).
    void NotifyApplicationPause(bool paused);

private:
    friend class FullScreenAd;
    friend class BannerView;
    void LoadFullScreen(AdKind kind, const std::string& unit, LoadCallback done);
    void Show(const std::shared_ptr<FullScreenAd>& ad);
    void LoadBanner(const std::shared_ptr<BannerView>& view, const AdRequest& request);
    void EnsureWatcher();

    bool initialized_ = false;
    bool initializing_ = false;
    bool raiseOnMainThread_ = true;
    bool watching_ = false;
    AdDraws draws_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tw
