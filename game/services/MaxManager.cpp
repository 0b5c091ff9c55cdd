/*
 * Connects the mediation SDK's events to the game's ad requests. Awake reads the key and unit
 * identifiers, InitMax starts the SDK, and its initialized event sets up the formats whose flags
 * are on. A show call parks the caller's callback in a member; a later SDK event starts a sequence
 * that takes it out, runs it and loads the next ad. Two values are shared between formats:
 * notshowOpenAds and the facade's dateShowFull, which clicks and full-screen ads update so that
 * ShowAdIfReady does not put an app-open ad straight after them.
 */
#include "game/services/MaxManager.h"

#include <cmath>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/MediationAds.h"
#include "engine/services/ServiceKeys.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/API.h"
#include "game/services/AdPositionNames.h"
#include "game/services/AdStoreKeys.h"
#include "game/services/AdmobManager.h"

namespace tw {

// The key and the unit identifiers are left out of this list because Awake fills them from the
// service settings.
void MaxManager::Reflect(TypeInfo<MaxManager>& t) {
    t.Field("IsShowBanner", &MaxManager::IsShowBanner)
        .Field("IsShowFull", &MaxManager::IsShowFull)
        .Field("IsShowVideo", &MaxManager::IsShowVideo)
        .Field("IsShowOpenAds", &MaxManager::IsShowOpenAds)
        .Field("IsShowMrecAds", &MaxManager::IsShowMrecAds)
        .Field("CustomPositionMrec", &MaxManager::CustomPositionMrec)
        .Field("AdMRecViewPosition", &MaxManager::AdMRecViewPosition)
        .Field("ColorBanner", &MaxManager::ColorBanner)
        .Op("InitMax", &MaxManager::InitMax)
        .Op("LoadInterstitial", &MaxManager::LoadInterstitial)
        .Op("LoadRewardedAd", &MaxManager::LoadRewardedAd)
        .Op("ShowBanner", &MaxManager::ShowBanner)
        .Op("HideBanner", &MaxManager::HideBanner)
        .Op("ShowMRecAds", &MaxManager::ShowMRecAds)
        .Op("HideMRecAds", &MaxManager::HideMRecAds)
        .Op("ShowAdIfReady", &MaxManager::ShowAdIfReady);
}
REGISTER_COMPONENT(MaxManager);

namespace {
KeyValueStore& Store() {
    return KeyValueStore::Current();
}
MediationAds& Sdk() {
    return MediationAds::Get();
}
}  // namespace

// Subscribes a handler of this manager to an SDK event and remembers how to undo it. The handler
// gets the manager first, and nothing once the manager is gone.
template <class Event, class Body>
void MaxManager::On(Event& event, Body body) {
    Ref<MaxManager> self(this);
    // The generic argument list lets one helper serve events with no arguments, such as the
    // initialized event, and those with three, such as a failed display.
    int id = event.Add([self, body](auto&&... args) {
        if (MaxManager* m = self.Get()) body(m, args...);
    });
    // The entry keeps a plain pointer to the event, so it may run only while the SDK object
    // exists; Unsubscribe checks that first.
    unsubscribe_.push_back([e = &event, id] { e->Remove(id); });
}

// Doubles the wait with each failure: attempt 1 gives 2 s, attempt 3 gives 8 s, attempt 6 and
// later give 64 s. A negative attempt counts as 0 and gives 1 s.
float MaxManager::RetryDelay(int attempt) {
    return static_cast<float>(std::pow(2.0, std::min(kMaxRetryExponent, std::max(0, attempt))));
}

// Has to run before InitMax, which passes the key on, and before
// FireBaseRemoteConfig::InitializeFirebase, which offers MRecAdUnitId as an in-app default.
void MaxManager::Awake() {
    const ServiceKeys& keys = ServiceKeys::Current();
    YOUR_SDK_KEY_HERE = keys.mediationSdkKey;
    USER_ID = keys.mediationUserId;
    bannerAdUnitId = keys.mediation.banner;
    ad_Full = keys.mediation.interstitial;
    ad_Video = keys.mediation.rewarded;
    AppOpenAdUnitId = keys.mediation.appOpen;
    MRecAdUnitId = keys.mediation.mrec;
}

void MaxManager::OnDestroy() {
    Unsubscribe();
}

void MaxManager::Unsubscribe() {
    // The SDK outlives this component only while the engine runs.
    if (Engine::HasInstance() && Engine::Get().FindSystem<MediationAds>())
        for (auto& undo : unsubscribe_) undo();
    // The list is emptied even when the SDK is already gone, since its entries then point at
    // events that no longer exist.
    unsubscribe_.clear();
}

void MaxManager::OnApplicationPause(bool paused) {
    if (!paused) ShowAdIfReady();
}

void MaxManager::InitMax() {
    // Subscribed before InitializeSdk, so the event finds its handler however soon it comes. The
    // key and user identifier are also set before that call.
    On(Sdk().OnSdkInitializedEvent, [](MaxManager* m) { m->OnSdkInitialized(); });
    Sdk().SetSdkKey(YOUR_SDK_KEY_HERE);
    Sdk().SetUserId(USER_ID);
    Sdk().InitializeSdk();
}

// A format whose flag is off gets neither handlers nor a first load.
void MaxManager::OnSdkInitialized() {
    if (IsShowFull) InitializeInterstitialAds();
    if (IsShowVideo) InitializeRewardedAds();
    if (IsShowBanner) InitializeBannerAds();
    if (IsShowMrecAds) InitializeMRecAds();
    if (IsShowOpenAds) InitializeOpenAds();
    // Means that the set-up calls were made, not that an ad has arrived.
    InitAdsComplete = true;
}

// A click usually takes the player out of the game. The flag makes the return from that trip pass
// without an app-open ad.
void MaxManager::OnAdClicked() {
    notshowOpenAds = true;
    if (API::Instance && API::Instance->AdmobManager) API::Instance->AdmobManager->IsShowOpenApp = false;
}

void MaxManager::InitializeInterstitialAds() {
    On(Sdk().Interstitial.OnAdLoadedEvent,
       [](MaxManager* m, const std::string&, const AdInfo&) { m->retryAttempt = 0; });
    On(Sdk().Interstitial.OnAdLoadFailedEvent, [](MaxManager* m, const std::string&, const AdError&) {
        // Counted before the delay is worked out, so the first failure waits 2 s and not 1 s. A
        // successful load sets the count back to 0.
        ++m->retryAttempt;
        const float delay = RetryDelay(m->retryAttempt);
        // Stopping the earlier wait leaves at most one timed retry pending, however many failures
        // arrive.
        m->StopSequence(m->retry_);
        m->retry_ = m->StartSequence(m->RetryInterstitialSequence(delay));
        if (API::Instance) API::Instance->Log_af_inters_load_fail();
    });
    On(Sdk().Interstitial.OnAdDisplayedEvent, [](MaxManager*, const std::string&, const AdInfo&) {
        if (!API::Instance) return;
        API::Instance->dateShowFull = Clock::Now();
        API::Instance->Log_af_inters_displayed();
    });
    On(Sdk().Interstitial.OnAdDisplayFailedEvent,
       [](MaxManager* m, const std::string&, const AdError&, const AdInfo&) {
           // The hidden event's sequence is not used on this path, so the next load is asked for
           // here, without its one-second wait.
           m->LoadInterstitial();
           // The screen waits for its continuation; it follows as after a close.
           auto continuation = std::exchange(m->_onFullClosed, nullptr);
           // The callback has already been moved out of the member, so no later event can run it a
           // second time.
           if (continuation) m->StartSequence(m->RunNextFrame(std::move(continuation)));
       });
    On(Sdk().Interstitial.OnAdClickedEvent,
       [](MaxManager* m, const std::string&, const AdInfo&) { m->OnAdClicked(); });
    On(Sdk().Interstitial.OnAdHiddenEvent, [](MaxManager* m, const std::string&, const AdInfo&) {
        // Stamped again on closing, so the app-open capping time counts from the end of the ad and
        // not from its start.
        if (API::Instance) API::Instance->dateShowFull = Clock::Now();
        m->StartSequence(m->FullClosedSequence());
    });
    On(Sdk().Interstitial.OnAdRevenuePaidEvent,
       [](MaxManager* m, const std::string&, const AdInfo& info) { m->TrackAdRevenue(info); });
    // The load comes after the subscriptions, so its result cannot arrive unheard.
    LoadInterstitial();
}

void MaxManager::InitializeRewardedAds() {
    On(Sdk().Rewarded.OnAdLoadedEvent,
       [](MaxManager* m, const std::string&, const AdInfo&) { m->retryAttempt_video = 0; });
    // A failed video load is only reported; no timed retry follows. ShowRewardedAd asks for a new
    // load when a press finds no video ready.
    On(Sdk().Rewarded.OnAdLoadFailedEvent, [](MaxManager*, const std::string&, const AdError& error) {
        if (API::Instance) API::Instance->Log_af_rewarded_fail(error.message);
    });
    On(Sdk().Rewarded.OnAdDisplayedEvent, [](MaxManager*, const std::string&, const AdInfo&) {
        if (API::Instance) API::Instance->Log_af_rewarded_displayed();
    });
    On(Sdk().Rewarded.OnAdDisplayFailedEvent,
       [](MaxManager* m, const std::string&, const AdError&, const AdInfo&) {
           // No video, no reward; the screen stays as it was.
           m->_onVideoRewarded = nullptr;
           m->LoadRewardedAd();
       });
    On(Sdk().Rewarded.OnAdClickedEvent,
       [](MaxManager* m, const std::string&, const AdInfo&) { m->OnAdClicked(); });
    // When the reward was earned, RewardSequence runs the callback and loads the next video, so
    // this handler must leave both alone.
    On(Sdk().Rewarded.OnAdHiddenEvent, [](MaxManager* m, const std::string&, const AdInfo&) {
        // Closed without the reward: nothing is granted, and the next video loads now rather than
        // after a press that would give nothing.
        if (m->rewardEarned_) return;
        m->_onVideoRewarded = nullptr;
        m->LoadRewardedAd();
    });
    On(Sdk().Rewarded.OnAdReceivedRewardEvent,
       [](MaxManager* m, const std::string&, const Reward&, const AdInfo&) {
           Log::Info("Rewarded ad received reward");
           // Tells the hidden handler that this video paid out; ShowRewardedAd resets it for the
           // next one.
           m->rewardEarned_ = true;
           if (API::Instance) {
               API::Instance->dateShowFull = Clock::Now();
               API::Instance->Log_af_rewarded_ad_completed();
           }
           m->StartSequence(m->RewardSequence());
       });
    On(Sdk().Rewarded.OnAdRevenuePaidEvent,
       [](MaxManager* m, const std::string&, const AdInfo& info) { m->TrackAdRevenue(info); });
    LoadRewardedAd();
}

void MaxManager::InitializeBannerAds() {
    // Creation does not look at the stored banner switch; ShowBanner reads it at each call.
    Sdk().CreateBanner(bannerAdUnitId, AdPosition::BottomCenter);
    Sdk().SetBannerBackgroundColor(bannerAdUnitId, ColorBanner);
    Sdk().SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "false");
    On(Sdk().Banner.OnAdRevenuePaidEvent,
       [](MaxManager* m, const std::string&, const AdInfo& info) { m->TrackAdRevenue(info); });
}

void MaxManager::InitializeMRecAds() {
    MRecIsLoaded = false;
    // The stored identifier wins over the one from the settings, which is the fallback. It is read
    // before CreateMRec because showing and hiding use the same member and must name the unit that
    // was created. A value stored later does not change it until this set-up runs again.
    MRecAdUnitId = Store().GetString(AdStoreKeys::mrec_ad_id, MRecAdUnitId);
    On(Sdk().MRec.OnAdLoadedEvent, [](MaxManager* m, const std::string&, const AdInfo&) {
        Log::Info("MRec ad loaded");
        m->MRecIsLoaded = true;
    });
    On(Sdk().MRec.OnAdRevenuePaidEvent,
       [](MaxManager* m, const std::string&, const AdInfo& info) { m->TrackAdRevenue(info); });
    if (CustomPositionMrec)
        Sdk().CreateMRec(MRecAdUnitId, 0.0f, 5.0f);
    else
        Sdk().CreateMRec(MRecAdUnitId, AdMRecViewPosition);
}

void MaxManager::InitializeOpenAds() {
    // Loads the next ad on close and stamps the time, so the capping check in ShowAdIfReady also
    // covers app-open ads themselves.
    On(Sdk().AppOpen.OnAdHiddenEvent, [](MaxManager* m, const std::string&, const AdInfo&) {
        Sdk().LoadAppOpenAd(m->AppOpenAdUnitId);
        if (API::Instance) API::Instance->dateShowFull = Clock::Now();
    });
    On(Sdk().AppOpen.OnAdRevenuePaidEvent,
       [](MaxManager* m, const std::string&, const AdInfo& info) { m->TrackAdRevenue(info); });
    Sdk().LoadAppOpenAd(AppOpenAdUnitId);
}

void MaxManager::LoadInterstitial() {
    Sdk().LoadInterstitial(ad_Full);
}
void MaxManager::LoadRewardedAd() {
    Sdk().LoadRewardedAd(ad_Video);
}

void MaxManager::ShowInterstitial(std::function<void()> closedCallback) {
    if (Sdk().IsInterstitialReady(ad_Full)) {
        // Stored before the show call, so an event raised during that call already finds it.
        _onFullClosed = std::move(closedCallback);
        Sdk().ShowInterstitial(ad_Full);
        if (API::Instance) API::Instance->Log_af_inters_available();
        return;
    }
    Log::Info("IsInterstitialReady: False");
    // With no ad ready, the callback runs at once, inside this call, so the caller's flow goes on.
    // An empty callback is allowed.
    _onFullClosed = nullptr;
    if (closedCallback) closedCallback();
    LoadInterstitial();
}

void MaxManager::ShowRewardedAd(std::function<void()> rewardedCallback) {
    if (Sdk().IsRewardedAdReady(ad_Video)) {
        _onVideoRewarded = std::move(rewardedCallback);
        // Cleared before the show, or an earlier video's reward would make the hidden handler
        // treat this one as paid out.
        rewardEarned_ = false;
        Sdk().ShowRewardedAd(ad_Video);
        if (API::Instance) API::Instance->Log_af_rewarded_api_called();
        return;
    }
    LoadRewardedAd();  // nothing to show: the press gives nothing
}

Sequence MaxManager::FullClosedSequence() {
    co_await NextFrame();
    // The member is emptied before the callback runs, so a callback that asks for another
    // interstitial can store its own continuation without losing it here.
    if (auto continuation = std::exchange(_onFullClosed, nullptr)) continuation();
    notshowOpenAds = true;
    co_await WaitReal(1.0f);
    LoadInterstitial();
}

Sequence MaxManager::RewardSequence() {
    co_await NextFrame();
    if (auto reward = std::exchange(_onVideoRewarded, nullptr)) reward();
    // Makes the next ShowAdIfReady that reaches this flag skip once, as after an interstitial.
    notshowOpenAds = true;
    co_await WaitReal(1.0f);
    LoadRewardedAd();
}

Sequence MaxManager::RetryInterstitialSequence(float seconds) {
    co_await WaitReal(seconds);
    LoadInterstitial();
}

// Takes the function by value: the sequence keeps its own copy across the wait, after the handler
// that started it has returned.
Sequence MaxManager::RunNextFrame(std::function<void()> continuation) {
    co_await NextFrame();
    if (continuation) continuation();
}

void MaxManager::ShowBanner() {
    // A missing key counts as 1, so banners may show before any remote value has been copied.
    if (Store().GetInt(AdStoreKeys::banner_ad_on_off, 1) != 0) Sdk().ShowBanner(bannerAdUnitId);
}

// Not tied to the stored switch, so a banner still on screen can be taken down after the switch
// has gone to 0.
void MaxManager::HideBanner() {
    Sdk().HideBanner(bannerAdUnitId);
}

void MaxManager::ShowMRecAds() {
    if (Store().GetInt(AdStoreKeys::mrec_ad_on_off, 1) != 0) Sdk().ShowMRec(MRecAdUnitId);
}

void MaxManager::HideMRecAds() {
    Sdk().HideMRec(MRecAdUnitId);
}

void MaxManager::ShowAdIfReady() {
    if (!IsShowOpenAds || Store().GetInt(AdStoreKeys::open_ad_on_off, 0) != 0) return;
    // The flag works once: this return is skipped and the next one is judged by the time alone.
    if (notshowOpenAds) {
        notshowOpenAds = false;
        return;
    }
    if (!API::Instance) return;
    const int64_t elapsed = SecondsBetween(API::Instance->dateShowFull, Clock::Now());
    // The limit itself still blocks: with 30 stored, 30 s after the last full-screen ad nothing
    // shows and 31 s passes. Without a stored value the limit is 15 s.
    if (elapsed <= Store().GetInt(AdStoreKeys::open_ad_capping_time, 15)) return;
    if (Sdk().IsAppOpenAdReady(AppOpenAdUnitId))
        Sdk().ShowAppOpenAd(AppOpenAdUnitId);
    else
        Sdk().LoadAppOpenAd(AppOpenAdUnitId);
}

void MaxManager::TrackAdRevenue(const AdInfo& adInfo) {
    // Reported whether or not analytics is usable. The unit goes out by its settings name: the
    // identifier itself is a setting that never leaves the game.
    Analytics::Get().LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                {"ad_source", adInfo.networkName},
                                                {"ad_unit_name", adInfo.adUnitName},
                                                {"ad_format", adInfo.adFormat},
                                                {"value", adInfo.revenue},
                                                {"currency", "USD"}});
    // The revenue goes out twice here, as a number in the record and as text among the parameters;
    // 0.0042 is written "0.0042".
    Attribution::Get().LogAdRevenue({adInfo.networkName, AdRevenueSource::Mediation, adInfo.revenue, "USD"},
                                    {{"ad_platform", "AppLovin"},
                                     {"AdUnitName", adInfo.adUnitName},
                                     {"ad_format", adInfo.adFormat},
                                     {"ad_source", adInfo.networkName},
                                     {"value", DecimalText(adInfo.revenue)}});
}

}  // namespace tw
