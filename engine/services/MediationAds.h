#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/services/AdDraws.h"
#include "engine/services/ServiceTypes.h"

namespace tw {

// Stand-in for the ad mediation SDK: ad units addressed by identifier, one loaded ad per unit, and
// events per format. Everything answers later, on the main loop (ServiceLoop); what fills, fails or
// pays is drawn as AdsSettings::mediation says.
class MediationAds : public EngineSystem {
public:
    static constexpr const char* NetworkName = "mediation";

    // Events of a full-screen format. The first argument is always the unit identifier.
    struct FullScreenEvents {
        ServiceEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
        ServiceEvent<const std::string&, const AdError&> OnAdLoadFailedEvent;
        ServiceEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
        ServiceEvent<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailedEvent;
        ServiceEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
        ServiceEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
        ServiceEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
        ServiceEvent<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;  // rewarded
    };
    // Events of a banner or medium rectangle.
    struct ViewEvents {
        ServiceEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
        ServiceEvent<const std::string&, const AdError&> OnAdLoadFailedEvent;
        ServiceEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
        ServiceEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    };

    MediationAds();
    ~MediationAds() override;
    static MediationAds& Get() { return Engine::Get().System<MediationAds>(); }

    ServiceEvent<> OnSdkInitializedEvent;
    FullScreenEvents Interstitial, Rewarded, AppOpen;
    ViewEvents Banner, MRec;

    void SetSdkKey(const std::string& key) { sdkKey_ = key; }
    void SetUserId(const std::string& id) { userId_ = id; }
    // Answers with OnSdkInitializedEvent; never with an empty key or when the settings make it fail.
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }

    void LoadInterstitial(const std::string& unit) { Load(AdKind::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const { return IsReady(AdKind::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit) { Show(AdKind::Interstitial, unit); }
    void LoadRewardedAd(const std::string& unit) { Load(AdKind::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const { return IsReady(AdKind::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit) { Show(AdKind::Rewarded, unit); }
    void LoadAppOpenAd(const std::string& unit) { Load(AdKind::AppOpen, unit); }
    bool IsAppOpenAdReady(const std::string& unit) const { return IsReady(AdKind::AppOpen, unit); }
    void ShowAppOpenAd(const std::string& unit) { Show(AdKind::AppOpen, unit); }

    // A banner is created hidden and starts loading at once; a failed load is retried after
    // ViewRetrySeconds.
    static constexpr float ViewRetrySeconds = 30.0f;
    void CreateBanner(const std::string& unit, AdPosition position);
    void SetBannerBackgroundColor(const std::string& unit, Color color);
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    void ShowBanner(const std::string& unit) { SetViewVisible(unit, AdKind::Banner, true); }
    void HideBanner(const std::string& unit) { SetViewVisible(unit, AdKind::Banner, false); }
    void DestroyBanner(const std::string& unit);
    // Medium rectangle at a named position, or at x, y density-independent pixels from the top left.
    void CreateMRec(const std::string& unit, AdPosition position);
    void CreateMRec(const std::string& unit, float xDp, float yDp);
    void ShowMRec(const std::string& unit) { SetViewVisible(unit, AdKind::MRec, true); }
    void HideMRec(const std::string& unit) { SetViewVisible(unit, AdKind::MRec, false); }

    // For tests and the overlay: whether the view of that unit is on screen with an ad in it.
    bool IsViewShowing(const std::string& unit) const;

private:
    enum class SlotState { Empty, Loading, Ready, Showing };
    struct Slot {
        SlotState state = SlotState::Empty;
        AdInfo info;
        uint64_t generation = 0;  // a load answer for an older request is ignored
    };
    struct View {
        AdKind kind = AdKind::Banner;
        uint64_t overlayId = 0;
        bool loaded = false;
        bool loading = false;
        bool impressionPaid = false;  // revenue of the current ad reported
        AdInfo info;
        uint64_t generation = 0;
    };
    FullScreenEvents& EventsOf(AdKind kind);
    ViewEvents& ViewEventsOf(AdKind kind) { return kind == AdKind::MRec ? MRec : Banner; }
    void Load(AdKind kind, const std::string& unit);
    bool IsReady(AdKind kind, const std::string& unit) const;
    void Show(AdKind kind, const std::string& unit);
    void CreateView(const std::string& unit, AdKind kind, Rect rect);
    void LoadView(const std::string& unit);
    void SetViewVisible(const std::string& unit, AdKind kind, bool visible);
    void PayViewImpression(const std::string& unit);
    AdInfo MakeInfo(AdKind kind, const std::string& unit);
    static std::string SlotKey(AdKind kind, const std::string& unit);

    std::string sdkKey_, userId_;
    bool initialized_ = false;
    bool initializing_ = false;
    AdDraws draws_;
    std::map<std::string, Slot> slots_;
    std::map<std::string, View> views_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // callbacks check it after teardown
};

}  // namespace tw
