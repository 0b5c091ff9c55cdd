#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/ServiceTypes.h"

namespace tw {

// Drives the mediation SDK: interstitials, rewarded videos, the bottom banner, the medium rectangle
// and app-open ads on return from the background. One interstitial and one rewarded video are kept
// loaded and reloaded after each show; interstitial loads that fail are retried with a growing wait.
// The SDK key and unit identifiers come from the service settings, never from the scene.
class MaxManager : public Behaviour {
public:
    static constexpr int kMaxRetryExponent = 6;  // retries wait 2, 4, … 64 s at most

    std::function<void()> _onFullClosed;     // continuation of the interstitial on screen
    std::function<void()> _onVideoRewarded;  // reward of the rewarded video on screen
    std::string YOUR_SDK_KEY_HERE;
    std::string USER_ID;
    std::string bannerAdUnitId;
    std::string ad_Full;
    int32_t retryAttempt = 0;  // interstitial load failures in a row
    std::string ad_Video;
    int32_t retryAttempt_video = 0;
    std::string AppOpenAdUnitId;
    std::string MRecAdUnitId;  // replaced at start-up by the stored "mrec_ad_id" when present
    bool IsShowBanner = true;
    bool IsShowFull = true;
    bool IsShowVideo = true;
    bool IsShowOpenAds = true;
    bool IsShowMrecAds = true;
    bool CustomPositionMrec = false;  // at x 0, y 5 (density-independent pixels) instead of a named place
    AdPosition AdMRecViewPosition = AdPosition::TopCenter;
    bool notshowOpenAds = false;  // skip the next app-open ad on return
    bool InitAdsComplete = false;
    bool MRecIsLoaded = false;
    Color ColorBanner = Color::black();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void InitMax();
    void ShowInterstitial(std::function<void()> closedCallback);
    void LoadInterstitial();
    void ShowRewardedAd(std::function<void()> rewardedCallback);
    void LoadRewardedAd();
    void ShowBanner();
    void HideBanner();
    void ShowMRecAds();
    void HideMRecAds();
    void ShowAdIfReady();
    void TrackAdRevenue(const AdInfo& adInfo);

    // Seconds before the next interstitial load after `attempt` failures in a row.
    static float RetryDelay(int attempt);

    static void Reflect(TypeInfo<MaxManager>& t);

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void InitializeOpenAds();
    void OnAdClicked();
    Sequence FullClosedSequence();
    Sequence RewardSequence();
    Sequence RetryInterstitialSequence(float seconds);
    Sequence RunNextFrame(std::function<void()> continuation);
    void Unsubscribe();
    template <class Event, class Body>
    void On(Event& event, Body body);

    std::vector<std::function<void()>> unsubscribe_;
    SequenceHandle retry_;
    bool rewardEarned_ = false;
};

}  // namespace tw
