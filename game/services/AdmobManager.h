#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/DirectAds.h"

namespace tw {

class ServiceLoop;

// Drives the second ad network: the loading scene's interstitial and app-open ad, app-open ads on
// return from the background, and a collapsible bottom banner shown for a few seconds before the
// mediation banner takes its place again. Unit identifiers come from the service settings.
class AdmobManager : public Behaviour {
public:
    static constexpr int64_t APPOPEN_TIMEOUT = 4 * 3600;  // seconds a loaded app-open ad stays usable
    static constexpr float kBannerHandOverSeconds = 6.0f;

    std::function<void()> _onFullClosed;  // continuation of the interstitial on screen
    std::function<void()> _onOpenADS;     // continuation of the app-open ad on screen
    std::shared_ptr<tw::BannerView> BannerView;
    std::shared_ptr<FullScreenAd> Interstitial;
    std::shared_ptr<FullScreenAd> appOpenAd;
    std::string AdmobBannerId;
    std::string AdmobFullId;
    std::string AdmobOpenAppId;  // replaced at start-up by the stored "open_ad_id" when present
    std::string AdmobNativeId;   // only handed to the remote configuration's defaults
    bool IsUseBanner = true;
    bool IsUseFull = true;
    bool IsUseOpenApp = true;
    bool IsShowOpenApp = false;     // armed for an app-open ad at the next return to the foreground
    float Time_refresh_banner = 0;  // seconds since the collapsible banner was last refreshed
    bool InitAdsDone = false;
    AdPosition BannerPosition = AdPosition::BottomCenter;
    DateTime appOpenExpireTime;
    bool StartCollapBanner = false;  // the periodic collapsible-banner refresh runs
    DateTime dateShowOpenAds;        // when the application last went to the background

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void InitAdMob();
    void ShowFull(std::function<void()> closedCallback);
    void RequestAndLoadInterstitial();
    void ShowAppOpenAd(std::function<void()> onOpenADS);
    void ShowOpenAds(std::function<void()> onOpenADS);
    void RequestAndLoadAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void CreateBannerView();
    void LoadBanner();
    void ShowBanner();
    void DestroyBanner();
    void TrackAdRevenue(const AdValue& adValue, const std::string& ad_format);
    // Called by the SDK on a thread of its own: moves the handling onto the main loop.
    void OnAppStateChanged(AppState state);

    static void Reflect(TypeInfo<AdmobManager>& t);

private:
    void HandleAppState(AppState state);
    Sequence FullClosedSequence();
    Sequence OpenAdClosedSequence();
    Sequence BannerHandOverSequence();

    SequenceHandle handOver_;
    int appStateListener_ = 0;
    ServiceLoop* loop_ = nullptr;  // set on the main thread before the SDK may call from another
    Ref<AdmobManager> self_;
};

}  // namespace tw
