/*
 * Loads and shows interstitials, app-open ads and a collapsible banner through DirectAds, and
 * reports their revenue to analytics and attribution. InitAdMob starts the SDK; its callback loads
 * the first full-screen ads and subscribes to app state changes. While such an ad is on screen the
 * caller's continuation is parked in _onFullClosed or _onOpenADS, and the close or failure handler
 * starts a sequence that runs it. SDK callbacks that touch the component hold a Ref and give up
 * once it is gone. IsShowOpenApp and dateShowOpenAds decide whether a return to the foreground may
 * show an ad.
 */
#include "game/services/AdmobManager.h"

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/ServiceKeys.h"
#include "engine/services/ServiceLoop.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/API.h"
#include "game/services/AdPositionNames.h"
#include "game/services/AdStoreKeys.h"
#include "game/services/MaxManager.h"

namespace tw {

void AdmobManager::Reflect(TypeInfo<AdmobManager>& t) {
    // BannerPosition is saved by name through the table in AdPositionNames.h. The unit identifiers
    // are left out because Awake fills them from ServiceKeys.
    t.Field("IsUseBanner", &AdmobManager::IsUseBanner)
        .Field("IsUseFull", &AdmobManager::IsUseFull)
        .Field("IsUseOpenApp", &AdmobManager::IsUseOpenApp)
        .Field("BannerPosition", &AdmobManager::BannerPosition)
        .Op("InitAdMob", &AdmobManager::InitAdMob)
        .Op("RequestAndLoadInterstitial", &AdmobManager::RequestAndLoadInterstitial)
        .Op("RequestAndLoadAppOpenAd", &AdmobManager::RequestAndLoadAppOpenAd)
        .Op("CreateBannerView", &AdmobManager::CreateBannerView)
        .Op("LoadBanner", &AdmobManager::LoadBanner)
        .Op("ShowBanner", &AdmobManager::ShowBanner)
        .Op("DestroyBanner", &AdmobManager::DestroyBanner);
}
REGISTER_COMPONENT(AdmobManager);

namespace {
KeyValueStore& Store() {
    return KeyValueStore::Current();
}
DirectAds& Sdk() {
    return DirectAds::Get();
}
}  // namespace

void AdmobManager::Awake() {
    const ServiceKeys& keys = ServiceKeys::Current();
    AdmobBannerId = keys.direct.banner;
    AdmobFullId = keys.direct.interstitial;
    AdmobOpenAppId = keys.direct.appOpen;
    AdmobNativeId = keys.direct.native;
    // Until the first pause, time away is counted from here. An expiry equal to now makes
    // IsAppOpenAdAvailable false until a load has moved it forward.
    dateShowOpenAds = Clock::Now();
    appOpenExpireTime = dateShowOpenAds;
}

void AdmobManager::Start() {
    CreateBannerView();
}

void AdmobManager::OnDestroy() {
    // Find may return null, so the listener is removed only while the SDK still exists. It has to
    // go before the component does, because it captures a raw pointer.
    if (appStateListener_ && DirectAds::Find()) DirectAds::Find()->AppStateChanged.Remove(appStateListener_);
    appStateListener_ = 0;
    if (BannerView) BannerView->Destroy();
    BannerView = nullptr;
}

void AdmobManager::InitAdMob() {
    // Read before Initialize, whose callback loads the app-open ad with this identifier. Awake
    // must have run, since its value is the default.
    AdmobOpenAppId = Store().GetString(AdStoreKeys::open_ad_id, AdmobOpenAppId);
    // Update leaves the banner timer alone until the callback below sets this again.
    InitAdsDone = false;
    Ref<AdmobManager> self(this);
    Sdk().Initialize([self] {
        AdmobManager* m = self.Get();
        if (!m) return;
        m->InitAdsDone = true;
        if (m->IsUseFull) m->RequestAndLoadInterstitial();
        if (m->IsUseOpenApp) {
            // Starts disarmed: the first foreground event only arms the flag, and a later one may
            // show an ad.
            m->IsShowOpenApp = false;
            m->RequestAndLoadAppOpenAd();
            // A repeated InitAdMob keeps the one listener. loop_ and self_ are set before Add
            // because OnAppStateChanged reads both, possibly at once from another thread.
            if (!m->appStateListener_) {
                m->loop_ = &ServiceLoop::Get();
                m->self_ = self;
                m->appStateListener_ =
                    Sdk().AppStateChanged.Add([m](AppState s) { m->OnAppStateChanged(s); });
            }
        }
    });
}

void AdmobManager::OnAppStateChanged(AppState state) {
    // Not the main thread: touch nothing but the loop's queue. The listener is removed before this
    // component goes, and the handle is checked again on the main loop.
    Ref<AdmobManager> self = self_;
    loop_->Post([self, state] {
        if (AdmobManager* m = self.Get()) m->HandleAppState(state);
    });
}

void AdmobManager::HandleAppState(AppState state) {
    if (state != AppState::Foreground) return;
    if (!IsShowOpenApp) {
        IsShowOpenApp = true;  // the return after an ad click shows nothing and re-arms
        return;
    }
    // With the default of 30, a pause at 12:00:00 and a return at 12:00:30 shows nothing (30 > 30
    // fails), while a return at 12:00:31 asks for an ad.
    const int64_t away = SecondsBetween(dateShowOpenAds, Clock::Now());
    if (away > Store().GetInt(AdStoreKeys::open_ad_capping_time, 30)) ShowAppOpenAd(nullptr);
}

void AdmobManager::OnApplicationPause(bool paused) {
    if (paused) dateShowOpenAds = Clock::Now();
}

// Drops the current ad before asking for a new one. Interstitial stays null until the load
// succeeds, and a ShowFull in between runs its continuation without an ad.
void AdmobManager::RequestAndLoadInterstitial() {
    if (Interstitial) Interstitial->Destroy();
    Interstitial = nullptr;
    Ref<AdmobManager> self(this);
    Sdk().LoadInterstitial(AdmobFullId, AdRequest{},
                           [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                               AdmobManager* m = self.Get();
                               if (!m || error || !ad) return;  // the next ShowFull asks again
                               m->Interstitial = ad;
                               ad->OnAdFullScreenContentClosed.Add([self] {
                                   if (AdmobManager* mm = self.Get())
                                       mm->StartSequence(mm->FullClosedSequence());
                               });
                               ad->OnAdFullScreenContentFailed.Add([self](const AdError&) {
                                   // The loading scene waits for this continuation: it follows as after a
                                   // close.
                                   if (AdmobManager* mm = self.Get())
                                       mm->StartSequence(mm->FullClosedSequence());
                               });
                               // A click can take the player out of the app. Disarming here keeps
                               // HandleAppState from putting an app-open ad on that return.
                               ad->OnAdClicked.Add([self] {
                                   if (AdmobManager* mm = self.Get()) mm->IsShowOpenApp = false;
                               });
                               ad->OnAdPaid.Add([self](const AdValue& value) {
                                   if (AdmobManager* mm = self.Get())
                                       mm->TrackAdRevenue(value, "Interstitial");
                               });
                           });
}

// The continuation follows on each path: at once when the switch is off or no ad is ready,
// otherwise through FullClosedSequence.
void AdmobManager::ShowFull(std::function<void()> closedCallback) {
    if (Store().GetInt(AdStoreKeys::inter_ad_on_off, 1) == 0) {
        if (closedCallback) closedCallback();
        return;
    }
    if (Interstitial && Interstitial->CanShowAd()) {
        // Stored before Show, so the close or failure handler finds it however soon it fires.
        _onFullClosed = std::move(closedCallback);
        Interstitial->Show();
        return;
    }
    // Forgets an older continuation, so a late close event cannot run it. The caller then goes on
    // without waiting, and the load started last serves a later call.
    _onFullClosed = nullptr;
    if (closedCallback) closedCallback();
    RequestAndLoadInterstitial();
}

Sequence AdmobManager::FullClosedSequence() {
    // The wait moves the continuation out of the SDK's own callback.
    co_await NextFrame();
    // The member is emptied before the call, so a continuation that calls ShowFull again can store
    // its successor, and a second close event finds nothing to run.
    if (auto continuation = std::exchange(_onFullClosed, nullptr)) continuation();
}

void AdmobManager::RequestAndLoadAppOpenAd() {
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd = nullptr;
    Ref<AdmobManager> self(this);
    Sdk().LoadAppOpen(AdmobOpenAppId, ScreenOrientation::Portrait, AdRequest{},
                      [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                          AdmobManager* m = self.Get();
                          if (!m || error || !ad) return;
                          m->appOpenAd = ad;
                          // An ad loaded at 10:00 can be shown until just before 14:00 (4 * 3600 =
                          // 14400 seconds).
                          m->appOpenExpireTime = Clock::Now().AddSeconds(APPOPEN_TIMEOUT);
                          ad->OnAdFullScreenContentClosed.Add([self] {
                              AdmobManager* mm = self.Get();
                              if (!mm) return;
                              // The next ad is requested right away, ready for a later return. The
                              // sequence below does not depend on that load.
                              mm->RequestAndLoadAppOpenAd();
                              mm->StartSequence(mm->OpenAdClosedSequence());
                          });
                          ad->OnAdClicked.Add([self] {
                              if (AdmobManager* mm = self.Get()) mm->IsShowOpenApp = false;
                          });
                          ad->OnAdFullScreenContentFailed.Add([self](const AdError&) {
                              AdmobManager* mm = self.Get();
                              if (!mm) return;
                              mm->RequestAndLoadAppOpenAd();
                              // The banner was hidden for the ad and the caller waits: both as
                              // after a close.
                              mm->StartSequence(mm->OpenAdClosedSequence());
                          });
                          ad->OnAdPaid.Add([self](const AdValue& value) {
                              if (AdmobManager* mm = self.Get()) mm->TrackAdRevenue(value, "Open_App");
                          });
                      });
}

bool AdmobManager::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && Clock::Now() < appOpenExpireTime;
}

void AdmobManager::ShowAppOpenAd(std::function<void()> onOpenADS) {
    // Without a facade the game counts as not under test.
    const bool testGame = API::Instance && API::Instance->testGame;
    // If one condition fails, the continuation runs at once and nothing is loaded here.
    if (API::IsDevice() && Store().GetInt(AdStoreKeys::open_ad_on_off, 1) == 1 && IsAppOpenAdAvailable() &&
        !testGame) {
        ShowOpenAds(std::move(onOpenADS));
        return;
    }
    if (onOpenADS) onOpenADS();
}

// Checks only that the ad can be shown. The device, switch, expiry and test conditions belong to
// ShowAppOpenAd, so a direct call passes them by.
void AdmobManager::ShowOpenAds(std::function<void()> onOpenADS) {
    if (appOpenAd && appOpenAd->CanShowAd()) {
        _onOpenADS = std::move(onOpenADS);
        if (API::Instance) API::Instance->HideBanner();
        // The collapsible banner gets a full interval again instead of falling due behind the ad.
        Time_refresh_banner = 0;
        appOpenAd->Show();
        return;
    }
    _onOpenADS = nullptr;
    if (onOpenADS) onOpenADS();
    RequestAndLoadAppOpenAd();
}

// Runs after a close and after a display failure. The mediation banner hidden by ShowOpenAds is
// asked for first, then the caller goes on; the wait is in real time, so a time scale of 0 does
// not hold it up.
Sequence AdmobManager::OpenAdClosedSequence() {
    co_await WaitReal(0.3f);
    if (API::Instance) API::Instance->ShowBannerMax();
    if (auto continuation = std::exchange(_onOpenADS, nullptr)) continuation();
}

void AdmobManager::CreateBannerView() {
    if (BannerView) BannerView->Destroy();
    BannerView = Sdk().CreateBannerView(AdmobBannerId, BannerPosition);
    Ref<AdmobManager> self(this);
    BannerView->OnBannerAdLoaded.Add([self] {
        AdmobManager* m = self.Get();
        if (!m) return;
        // A further load during a hand-over restarts it, so the older sequence cannot destroy the
        // banner before the new one has had its full time.
        m->StopSequence(m->handOver_);
        m->handOver_ = m->StartSequence(m->BannerHandOverSequence());
    });
    BannerView->OnBannerAdLoadFailed.Add([self](const AdError& error) {
        Log::Error("Banner view failed to load an ad with error : " + error.message);
        // No hand-over follows a failed load, so the mediation banner is asked for here.
        if (self && API::Instance) API::Instance->ShowBannerMax();
    });
    BannerView->OnAdPaid.Add([self](const AdValue& value) {
        if (AdmobManager* m = self.Get()) m->TrackAdRevenue(value, "Banner");
    });
    BannerView->OnAdClicked.Add([] {
        if (API::Instance && API::Instance->Max) API::Instance->Max->notshowOpenAds = true;
    });
}

void AdmobManager::LoadBanner() {
    if (Store().GetInt(AdStoreKeys::banner_collapsible_ad_on_off, 1) == 0) return;
    // BannerHandOverSequence destroys the view after each showing, so a later refresh has to build
    // it and its handlers again.
    if (!BannerView) CreateBannerView();
    AdRequest request;
    request.extras["collapsible"] = "bottom";
    BannerView->LoadAd(request);
    // The view stays hidden while it loads, until ShowBanner reveals it.
    BannerView->Hide();
}

void AdmobManager::ShowBanner() {
    if (Store().GetInt(AdStoreKeys::banner_collapsible_ad_on_off, 1) != 0 && BannerView) BannerView->Show();
}

void AdmobManager::DestroyBanner() {
    if (BannerView) BannerView->Destroy();
    BannerView = nullptr;
}

// Gives the collapsible banner six real seconds in place of the mediation banner, then destroys it
// and swaps back. The timer is cleared last, so the next interval counts from the end of the
// showing.
Sequence AdmobManager::BannerHandOverSequence() {
    if (API::Instance && API::Instance->Max) API::Instance->Max->HideBanner();
    co_await WaitReal(kBannerHandOverSeconds);
    DestroyBanner();
    if (API::Instance) API::Instance->ShowBannerMax();
    Time_refresh_banner = 0;
}

void AdmobManager::Update() {
    if (!InitAdsDone || !StartCollapBanner) return;
    // Real time: the banner keeps turning over while a popup holds the level at time scale 0.
    Time_refresh_banner += Time::unscaledDeltaTime;
    // The interval is read from the store on each check, so a changed value applies without a
    // restart. With the default of 30 and frames of 0.02 seconds, a refresh comes about every 1500
    // frames.
    if (Time_refresh_banner >=
        static_cast<float>(Store().GetInt(AdStoreKeys::banner_collapsible_refresh_time, 30))) {
        Time_refresh_banner = 0;
        if (API::Instance) API::Instance->ShowBannerAdMob();
    }
}

void AdmobManager::TrackAdRevenue(const AdValue& adValue, const std::string& ad_format) {
    // The SDK reports millionths of a currency unit: 2500 micros become 0.0025.
    const double value = static_cast<double>(adValue.valueMicros) / 1'000'000.0;
    Analytics::Get().LogEvent(
        "ad_impression",
        {{"ad_platform", "Admob"}, {"value", value}, {"currency", "USD"}, {"ad_format", ad_format}});
    Attribution::Get().LogAdRevenue(
        {"Admob", AdRevenueSource::DirectNetwork, value, "USD"},
        {{"ad_platform", "Admob"}, {"ad_format", ad_format}, {"value", DecimalText(value)}});
}

}  // namespace tw
