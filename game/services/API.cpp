/*
 * Acts as the single access point for ads, analytics and play-time counting. Awake claims
 * Instance, keeps the managers alive and starts the analytics check; its first success sets
 * fireBaseInitDone, which gates the analytics events sent here. Update recomputes the play time
 * each frame and reports milestones, while OnApplicationPause writes the total to the store. Ad
 * requests pass through test-mode and store settings before they reach a manager.
 */
#include "game/services/API.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/AdStoreKeys.h"
#include "game/services/AdmobManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/FireBaseRemoteConfig.h"
#include "game/services/LogEventTolvan.h"
#include "game/services/MaxManager.h"

TW_ENUM_NAMES(tw::DependencyStatus, {"Available", 0}, {"UnavailableDisabled", 1}, {"UnavailableInvalid", 2},
              {"UnavailableMissing", 3}, {"UnavailablePermission", 4}, {"UnavailableUpdaterequired", 5},
              {"UnavailableUpdating", 6}, {"UnavailableOther", 7});

namespace tw {

void API::Reflect(TypeInfo<API>& t) {
    t.Field("dependencyStatus", &API::dependencyStatus)
        .Field("Max", &API::Max)
        .Field("AdmobManager", &API::AdmobManager)
        .Field("AppsFlyerManager", &API::AppsFlyerManager)
        .Field("FireBaseRemoteConfig", &API::FireBaseRemoteConfig)
        .Field("fireBaseInitDone", &API::fireBaseInitDone)
        .Field("testGame", &API::testGame)
        .Field("timeGamePlay", &API::timeGamePlay)
        .Op("InitFireBase", &API::InitFireBase)
        .Op("ShowBannerAdMob", &API::ShowBannerAdMob)
        .Op("ShowBannerMax", &API::ShowBannerMax)
        .Op("HideBanner", &API::HideBanner)
        .Op("ShowMRecAds", &API::ShowMRecAds)
        .Op("HideMRecAds", &API::HideMRecAds)
        .Op("testGameS", &API::testGameS)
        .Op("LogEventOpenFromNotification", &API::LogEventOpenFromNotification);
}
REGISTER_COMPONENT(API);

namespace {
KeyValueStore& Store() {
    return KeyValueStore::Current();
}

struct Milestone {
    int32_t seconds;
    const char* name;
};
// Must stay in ascending order, since the loop that reads it stops at the first entry not yet
// reached. Each name is both the event name and the store key of its sent flag.
constexpr Milestone kMilestones[] = {{300, "D0_5_Minutes"},
                                     {600, "D0_10_Minutes"},
                                     {900, "D0_15_Minutes"},
                                     {1200, "D0_20_Minutes"},
                                     {1800, "D0_30_Minutes"}};
}  // namespace

bool API::IsDevice() {
    return AdsSettings::Current().device;
}

void API::Awake() {
    // Done before the duplicate check, so a facade about to be destroyed still applies test mode
    // to the Max it refers to.
    if (testGame && Max) {
        Max->IsShowMrecAds = false;
        Max->IsShowBanner = false;
        Max->IsShowFull = false;
        Max->IsShowVideo = false;
        Max->IsShowOpenAds = false;
    }
    if (Instance && Instance != this) {
        // The loading scene entered again: the first facade keeps its state.
        Object::Destroy(gameObject());
        // Leaves before the managers are kept alive or a second analytics check is started.
        return;
    }
    Instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
    // The managers live as long as the facade, wherever the scene put them.
    if (Max) Engine::Get().DontDestroyOnLoad(Max->gameObject());
    if (AdmobManager) Engine::Get().DontDestroyOnLoad(AdmobManager->gameObject());
    if (FireBaseRemoteConfig) Engine::Get().DontDestroyOnLoad(FireBaseRemoteConfig->gameObject());
    // Level events must have their reporter from the start on.
    if (!LogEventTolvan::instance) gameObject()->AddComponent<LogEventTolvan>();
    StartSequence(InitFireBase());

    const DateTime now = Clock::Now();
    currentDate = now;
    dateShowFull = now.AddDays(-1);  // the first request is never capped
    Time::targetFrameRate = 60;
}

void API::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the facade that remains.
    if (Instance == this) Instance = nullptr;
}

// Tries the check up to kInitAttempts times, a second apart. The loop ends early once
// OnDependencyChecked has set fireBaseInitDone.
Sequence API::InitFireBase() {
    fireBaseInitDone = false;
    initAttempts_ = 0;
    while (!fireBaseInitDone && initAttempts_ < kInitAttempts) {
        ++initAttempts_;
        try {
            // The answer may arrive after this object is gone, so the callback holds a Ref and
            // tests it instead of capturing this.
            Ref<API> self(this);
            Analytics::Get().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
                if (API* api = self.Get()) api->OnDependencyChecked(status);
            });
        } catch (...) {
            // A check that throws counts as a failed attempt; the next one follows in a second.
        }
        co_await WaitReal(1.0f);
    }
}

void API::OnDependencyChecked(DependencyStatus status) {
    // Recorded for failures too, so the field shows the latest answer.
    dependencyStatus = status;
    // Checks overlap when one is slow; only the first success starts anything.
    if (status != DependencyStatus::Available || fireBaseInitDone) return;
    // Set before the events below, because LogOpenApp and LogOpen_App return early without it.
    fireBaseInitDone = true;
    if (tw::FireBaseRemoteConfig* remote = FireBaseRemoteConfig.Get()) remote->InitializeFirebase();
    Analytics::Get().LogEvent(Analytics::EventLogin);
    // Raised before LogOpenApp reads it: a stored 1 becomes 2, and Play_2_Times is sent in this
    // same run. Runs in which the check never succeeds are not counted.
    Store().SetInt(AdStoreKeys::Play_App_Times, Store().GetInt(AdStoreKeys::Play_App_Times, 0) + 1);
    Store().Save();
    LogOpenApp();
    LogOpen_App();
}

// Recomputes the total from the stored seconds plus the span since currentDate, rather than adding
// to timeGamePlay, so calling it every frame counts nothing twice. With 280 stored and currentDate
// 25 seconds ago the result is 305. The value is in seconds, although the key says minutes.
void API::AccumulatePlayTime() {
    const int32_t stored = Store().GetInt(AdStoreKeys::D0_Time_Minutes, 0);
    if (stored > kPlayTimeCeiling || timeGamePlay > kPlayTimeCeiling) return;
    timeGamePlay = stored + static_cast<int32_t>(SecondsBetween(currentDate, Clock::Now()));
}

void API::Update() {
    const int32_t stored = Store().GetInt(AdStoreKeys::D0_Time_Minutes, 0);
    // Past the ceiling, both counting and milestone checks end.
    if (stored > kPlayTimeCeiling || timeGamePlay > kPlayTimeCeiling) return;
    AccumulatePlayTime();
    Log_D0_Time_Minutes(timeGamePlay);
}

void API::OnApplicationPause(bool paused) {
    const int32_t stored = Store().GetInt(AdStoreKeys::D0_Time_Minutes, 0);
    // Either value above the ceiling stops counting; the total is then left as it is.
    const bool frozen = stored > kPlayTimeCeiling || timeGamePlay > kPlayTimeCeiling;
    if (!frozen) {
        // Going away: count the foreground span up to now. Coming back: the total is what the pause
        // stored. Either way a pause or resume before the first frame of a run (some platforms send
        // one at start-up) cannot write this run's zero over the seconds of earlier runs.
        timeGamePlay =
            paused ? stored + static_cast<int32_t>(SecondsBetween(currentDate, Clock::Now())) : stored;
    }
    // Restarted on both pause and resume: the span just stored is not counted again, and time
    // spent in the background is left out.
    currentDate = Clock::Now();
    // Tests the old stored value, so a total that has just passed the ceiling is still written
    // once. After that the stored value itself blocks further writes.
    if (stored <= kPlayTimeCeiling) Store().SetInt(AdStoreKeys::D0_Time_Minutes, timeGamePlay);
    Store().Save();
}

// Sends each milestone reached whose flag is not yet stored. At 650 seconds with no flags set, the
// 300 and 600 entries are sent and the loop stops at 900. Milestones reached before analytics is
// ready stay unflagged, so they are sent once it is.
void API::Log_D0_Time_Minutes(int32_t seconds) {
    if (seconds < kMilestones[0].seconds || !fireBaseInitDone) return;
    for (const Milestone& m : kMilestones) {
        if (seconds < m.seconds) break;
        if (Store().GetInt(m.name, 0) != 0) continue;
        // The flag is saved before the event goes out, so the next frame's call skips this
        // milestone.
        Store().SetInt(m.name, 1);
        Store().Save();
        Analytics::Get().LogEvent(m.name, {{m.name, m.name}});
    }
}

void API::LogOpenApp() {
    // Only the second and third counted runs send an event; other counts send nothing.
    const int32_t times = Store().GetInt(AdStoreKeys::Play_App_Times, 0);
    if (!fireBaseInitDone) return;
    if (times == 2)
        Analytics::Get().LogEvent("Play_2_Times", {{"Play_2_Times", 2}});
    else if (times == 3)
        Analytics::Get().LogEvent("Play_3_Times", {{"Play_3_Times", 3}});
}

void API::LogOpen_App() {
    if (fireBaseInitDone) Analytics::Get().LogEvent("open_app");
}

void API::LogEventOpenFromNotification(const std::string& chanel) {
    if (!fireBaseInitDone) return;
    Analytics::Get().LogEvent("Open_From_Notification",
                              {{"chanel", chanel}, {"time", Clock::Now().ToInvariantString()}});
}

// Shows an interstitial if this is a device, test mode is off, the stored switch is on and the
// capping time has passed. Otherwise the callback runs at once, so the caller's flow goes on
// without an ad. With the default cap of 15 seconds, a request 10 seconds after dateShowFull takes
// that direct path.
void API::ShowFull(std::function<void()> closedCallback) {
    Log_af_inters_call_show();
    if (IsDevice() && !testGame && Store().GetInt(AdStoreKeys::inter_ad_on_off, 1) != 0) {
        const int64_t elapsed = SecondsBetween(dateShowFull, Clock::Now());
        const int32_t capping = Store().GetInt(AdStoreKeys::inter_ad_capping_time, 15);
        if (Max && elapsed >= capping) {
            // The callback is moved away here, so this path must return before reaching the direct
            // call below.
            Max->ShowInterstitial(std::move(closedCallback));
            Log_af_inters_passed_capping_time();
            return;
        }
    }
    if (closedCallback) closedCallback();
}

// Off a device or in test mode the reward is granted at once, without an ad. On a device the
// callback is handed to Max, and nothing here grants the reward.
void API::ShowVideo(std::function<void()> rewardedCallback) {
    if (IsDevice() && !testGame) {
        Log_af_rewarded_call_show();
        if (Max) Max->ShowRewardedAd(std::move(rewardedCallback));
        return;
    }
    if (rewardedCallback) rewardedCallback();
}

void API::ShowBannerAdMob() {
    if (testGame) return;
    if (AdmobManager && AdmobManager->IsUseBanner) {
        // The refresh time and StartCollapBanner are set before LoadBanner, so they are in place
        // when the load starts.
        AdmobManager->Time_refresh_banner = 0;
        AdmobManager->StartCollapBanner = true;
        AdmobManager->LoadBanner();
        AdmobManager->ShowBanner();
    }
}

void API::ShowBannerMax() {
    if (testGame) return;
    // The AdMob banner is removed first, so the two networks' banners are not both up.
    if (AdmobManager && AdmobManager->IsUseBanner) AdmobManager->DestroyBanner();
    if (Max && Max->IsShowBanner) {
        Max->ShowBanner();
        if (AdmobManager) AdmobManager->StartCollapBanner = true;
    }
}

// Covers both networks, whichever is showing, and works in test mode too. The Max banner is only
// hidden, while the AdMob one is destroyed; ShowBannerAdMob loads it anew each time.
void API::HideBanner() {
    if (Max && Max->IsShowBanner) Max->HideBanner();
    if (AdmobManager && AdmobManager->IsUseBanner) AdmobManager->DestroyBanner();
}

void API::ShowMRecAds() {
    if (!testGame && Max) Max->ShowMRecAds();
}

void API::HideMRecAds() {
    if (Max) Max->HideMRecAds();
}

// Applies the same switches as Awake, for when testGame is turned on later. It only turns formats
// off; nothing here turns them back on.
void API::testGameS() {
    if (!testGame || !Max) return;
    Max->IsShowMrecAds = false;
    Max->IsShowBanner = false;
    Max->IsShowFull = false;
    Max->IsShowVideo = false;
    Max->IsShowOpenAds = false;
}

// Attribution gets the event even before analytics is ready; analytics events before that point
// are dropped, not queued.
void API::Funnel(const char* event) {
    if (fireBaseInitDone) Analytics::Get().LogEvent(event);
    Attribution::Get().SendEvent(event);
}

void API::Log_af_inters_call_show() {
    Funnel("af_inters_call_show");
}
void API::Log_af_inters_passed_capping_time() {
    Funnel("af_inters_passed_capping_time");
}
void API::Log_af_inters_available() {
    Funnel("af_inters_available");
}
void API::Log_af_inters_displayed() {
    Funnel("af_inters_displayed");
}
void API::Log_af_inters_load_fail() {
    Funnel("af_inters_load_fail");
}
void API::Log_af_rewarded_call_show() {
    Funnel("af_rewarded_call_show");
}
void API::Log_af_rewarded_api_called() {
    // The name sent differs from the method's name, so look for this string in reports.
    Funnel("af_rewarded_available");
}
void API::Log_af_rewarded_displayed() {
    Funnel("af_rewarded_displayed");
}
void API::Log_af_rewarded_ad_completed() {
    Funnel("af_rewarded_completed");
}

// Does not use Funnel because the analytics event carries the error text; attribution receives the
// event name alone.
void API::Log_af_rewarded_fail(const std::string& error) {
    if (fireBaseInitDone) Analytics::Get().LogEvent("af_rewarded_load_fail", {{"RewardFail_Error", error}});
    Attribution::Get().SendEvent("af_rewarded_load_fail");
}

}  // namespace tw
