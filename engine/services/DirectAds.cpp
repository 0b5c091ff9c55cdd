/*
 * Simulates an ad network with full-screen ads and banners, drawing latency, fill, revenue and
 * failures from one seeded source. Initialize must complete before loads can succeed. A load fixes
 * its outcome when it is requested and delivers it after the latency; showing then goes through
 * the shared overlay, whose clicks and closes are posted back as ad events. Callbacks hold ads and
 * views weakly, so an object its owner has dropped gets no more events. They also test whether
 * alive_ has expired, except for banner impressions, which check only the view.
 */
#include "engine/services/DirectAds.h"

#include "engine/core/Background.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/ServiceKeys.h"
#include "engine/services/ServiceLoop.h"

namespace tw {
namespace {

const AdNetworkBehaviour& Settings() {
    return AdsSettings::Current().direct;
}

// Error codes as the direct network numbers them.
const AdError kNotInitialised{0, "Internal error: the SDK is not initialised"};
const AdError kInvalidRequest{1, "Invalid request: the ad unit identifier is empty"};
const AdError kAlreadyUsed{19, "The ad has already been shown"};
const AdError kAnotherShowing{20, "Another full-screen ad is showing"};

// Converts a revenue to whole millionths, adding 0.5 so that the cast rounds instead of cutting
// off: 0.0000017 gives 1.7 + 0.5 = 2.2, hence 2. This rounding holds for revenues of zero or more.
int64_t Micros(double revenue) {
    return static_cast<int64_t>(revenue * 1'000'000.0 + 0.5);
}

// Hears the engine's pause and resume for the SDK, as the phone's lifecycle would tell it.
class AppStateWatcher : public Behaviour {
public:
    void OnApplicationPause(bool paused) override {
        // Find returns null when the engine or this system does not exist, and the pause is then
        // ignored.
        if (auto* ads = DirectAds::Find()) ads->NotifyApplicationPause(paused);
    }
};

}  // namespace

DirectAds::DirectAds() : draws_(AdsSettings::Current().seed * 2u + 2u) {}
// Callbacks test whether their weak reference has expired, so alive_ must stay the only strong
// owner. A strong copy in a callback would make the test pass after destruction.
DirectAds::~DirectAds() {
    *alive_ = false;
}

// Creates the watcher object once, and keeps it through scene loads so pauses are still heard
// afterwards.
void DirectAds::EnsureWatcher() {
    if (watching_) return;
    watching_ = true;
    GameObject* go = GameObject::Create("[direct ads lifecycle]");
    go->AddComponent<AppStateWatcher>();
    Engine::Get().DontDestroyOnLoad(go);
}

void DirectAds::Initialize(std::function<void()> onDone) {
    EnsureWatcher();
    std::weak_ptr<bool> alive = alive_;
    // A repeated call after success still answers, but through the loop, so onDone does not run
    // inside Initialize.
    if (initialized_) {
        ServiceLoop::Get().Post([alive, onDone] {
            if (!alive.expired() && onDone) onDone();
        });
        return;
    }
    // A configured failure returns without calling onDone, so callers must not depend on an
    // answer.
    if (Settings().initFails) {
        Log::Warning("Direct ads: initialisation failed");
        return;
    }
    initializing_ = true;
    ServiceLoop::Get().PostAfter(Settings().initLatency, [this, alive, onDone] {
        if (alive.expired()) return;
        initializing_ = false;
        initialized_ = true;
        if (onDone) onDone();
    });
}

void DirectAds::NotifyApplicationPause(bool paused) {
    // Without listeners no background task is started.
    if (AppStateChanged.Empty()) return;
    // The phone reports lifecycle changes on a thread of its own (inline when the engine has none);
    // listeners must post to the main loop.
    AppState state = paused ? AppState::Background : AppState::Foreground;
    Background::RunAside([this, state] { AppStateChanged.Raise(state); });
}

void DirectAds::LoadInterstitial(const std::string& unit, const AdRequest& request, LoadCallback done) {
    (void)request;
    LoadFullScreen(AdKind::Interstitial, unit, std::move(done));
}

void DirectAds::LoadAppOpen(const std::string& unit, ScreenOrientation orientation, const AdRequest& request,
                            LoadCallback done) {
    (void)orientation;
    (void)request;
    LoadFullScreen(AdKind::AppOpen, unit, std::move(done));
}

// Decides the result at once and only delays its delivery. An ad requested before initialisation
// finished therefore fails even if initialisation completes during the latency.
void DirectAds::LoadFullScreen(AdKind kind, const std::string& unit, LoadCallback done) {
    const AdKindBehaviour& k = Settings().Of(kind);
    // The order of the draws matters: they share one sequence, so adding or moving a draw changes
    // the later outcomes for the same seed. Latency is drawn even for requests that are bound to
    // fail.
    const float latency = draws_.Latency(k);
    std::optional<AdError> error;
    if (unit.empty())
        error = kInvalidRequest;
    else if (!initialized_)
        error = kNotInitialised;
    else if (!draws_.Chance(k.fillRate))
        error = draws_.Failure(k);
    std::shared_ptr<FullScreenAd> ad;
    if (!error) {
        ad = std::make_shared<FullScreenAd>();
        ad->kind_ = kind;
        ad->info_.adUnitIdentifier = unit;
        ad->info_.adUnitName = ServiceKeys::Current().UnitName(unit);
        ad->info_.adFormat = AdKindFormat(kind);
        ad->info_.networkName = draws_.Source(Settings());
        ad->info_.revenue = draws_.Revenue(k);
    }
    std::weak_ptr<bool> alive = alive_;
    ServiceLoop::Get().PostAfter(latency, [alive, ad, error, done] {
        if (alive.expired() || !done) return;
        // The callback gets either an ad or an error. The ad belongs to the caller, who has to
        // keep the pointer to receive its events.
        done(error ? nullptr : ad, error);
    });
}

void FullScreenAd::Show() {
    // shared_from_this needs the ad to be owned by a shared_ptr, which holds for ads delivered by
    // a load.
    if (auto* ads = DirectAds::Find()) ads->Show(shared_from_this());
}

void DirectAds::Show(const std::shared_ptr<FullScreenAd>& ad) {
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<FullScreenAd> weak = ad;
    // Reports failures through the loop, so the event does not fire while Show is still running.
    auto failLater = [alive, weak](AdError error) {
        ServiceLoop::Get().Post([alive, weak, error] {
            if (auto a = weak.lock(); a && !alive.expired()) a->OnAdFullScreenContentFailed.Raise(error);
        });
    };
    // A destroyed ad gets this error too, since CanShowAd is false in both cases.
    if (!ad->CanShowAd()) return failLater(kAlreadyUsed);
    const AdKindBehaviour& k = Settings().Of(ad->kind_);
    // A simulated display failure uses the ad up: shown_ is set, and a second Show reports
    // kAlreadyUsed.
    if (draws_.Chance(k.displayFailRate)) {
        ad->shown_ = true;
        return failLater(k.displayFailure);
    }
    AdOverlay::Presentation p;
    p.title = ad->kind_ == AdKind::AppOpen ? "App open ad" : "Interstitial";
    p.network = NetworkName;
    p.countdown = k.countdown;
    p.onClick = [alive, weak] {
        ServiceLoop::Get().Post([alive, weak] {
            if (auto a = weak.lock(); a && !alive.expired()) a->OnAdClicked.Raise();
        });
    };
    p.onClose = [alive, weak](bool) {
        ServiceLoop::Get().Post([alive, weak] {
            if (auto a = weak.lock(); a && !alive.expired()) a->OnAdFullScreenContentClosed.Raise();
        });
    };
    // The ad is not marked as shown here, so it can be tried again once the screen is free.
    if (AdOverlay::Get().Present(std::move(p)) == 0) return failLater(kAnotherShowing);
    ad->shown_ = true;
    const AdValue value{Micros(ad->info_.revenue), "USD"};
    // Opened, impression and paid are raised in this order from a single post. The value was
    // copied beforehand, so later changes to the ad do not affect it.
    ServiceLoop::Get().Post([alive, weak, value] {
        auto a = weak.lock();
        if (!a || alive.expired()) return;
        a->OnAdFullScreenContentOpened.Raise();
        a->OnAdImpressionRecorded.Raise();
        a->OnAdPaid.Raise(value);
    });
}

std::shared_ptr<BannerView> DirectAds::CreateBannerView(const std::string& unit, AdPosition position) {
    auto view = std::make_shared<BannerView>();
    view->unit_ = unit;
    AdOverlay::PlacedView placed;
    placed.kind = AdKind::Banner;
    placed.network = NetworkName;
    // An adaptive anchored banner: the full width, 60 density-independent pixels high.
    placed.rect = AdOverlay::Place(position, AdOverlay::ReferenceWidth, 60 * AdOverlay::PixelsPerDp);
    // The view keeps only the overlay's identifier and looks its placement up at each use, so each
    // lookup has to allow for a null result.
    view->overlayId_ = AdOverlay::Get().AddView(placed);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<BannerView> weak = view;
    AdOverlay::Get().SetViewClick(view->overlayId_, [alive, weak] {
        ServiceLoop::Get().Post([alive, weak] {
            if (auto v = weak.lock(); v && !alive.expired() && !v->destroyed_) v->OnAdClicked.Raise();
        });
    });
    return view;
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    if (auto* ads = DirectAds::Find()) ads->LoadBanner(shared_from_this(), request);
}

void DirectAds::LoadBanner(const std::shared_ptr<BannerView>& view, const AdRequest& request) {
    auto it = request.extras.find("collapsible");
    // Only "bottom" and "top" count; another value, or no entry, gives a plain banner. The choice
    // is made anew at each load and selects which settings apply.
    view->collapsible_ = it != request.extras.end() && (it->second == "bottom" || it->second == "top");
    const AdKind kind = view->collapsible_ ? AdKind::CollapsibleBanner : AdKind::Banner;
    if (auto* placed = AdOverlay::Get().FindView(view->overlayId_)) placed->kind = kind;
    const AdKindBehaviour& k = Settings().Of(kind);
    const float latency = draws_.Latency(k);
    std::optional<AdError> error;
    if (view->unit_.empty())
        error = kInvalidRequest;
    else if (!initialized_)
        error = kNotInitialised;
    else if (!draws_.Chance(k.fillRate))
        error = draws_.Failure(k);
    AdInfo info;
    if (!error) {
        info.adUnitIdentifier = view->unit_;
        info.adUnitName = ServiceKeys::Current().UnitName(view->unit_);
        info.adFormat = AdKindFormat(kind);
        info.networkName = draws_.Source(Settings());
        info.revenue = draws_.Revenue(k);
    }
    // Numbers the loads so that only the newest one counts. If load 1 takes three seconds and load
    // 2 one second, load 1 arrives with generation 1 against 2 and is dropped without an event.
    const uint64_t generation = ++view->generation_;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<BannerView> weak = view;
    ServiceLoop::Get().PostAfter(latency, [alive, weak, generation, error, info] {
        auto v = weak.lock();
        if (!v || alive.expired() || v->destroyed_ || v->generation_ != generation) return;
        // A failed reload leaves the earlier fill and its info in place.
        if (error) {
            v->OnBannerAdLoadFailed.Raise(*error);
            return;
        }
        v->loaded_ = true;
        // Each successful load may pay one new impression.
        v->impressionPaid_ = false;
        v->info_ = info;
        if (auto* placed = AdOverlay::Get().FindView(v->overlayId_)) placed->filled = true;
        // A listener may call Show here and so pay the impression itself; the call below then
        // finds impressionPaid_ set and does nothing.
        v->OnBannerAdLoaded.Raise();
        v->PayImpression();
    });
}

// Pays once per load, as soon as the banner is both loaded and visible. Loading and Show both call
// it because either may come last.
void BannerView::PayImpression() {
    auto* placed = AdOverlay::Get().FindView(overlayId_);
    if (!loaded_ || impressionPaid_ || destroyed_ || !placed || !placed->visible) return;
    impressionPaid_ = true;
    const AdValue value{Micros(info_.revenue), "USD"};
    std::weak_ptr<BannerView> weak = shared_from_this();
    ServiceLoop::Get().Post([weak, value] {
        auto v = weak.lock();
        if (!v || v->destroyed_) return;
        v->OnAdImpressionRecorded.Raise();
        v->OnAdPaid.Raise(value);
    });
}

void BannerView::Show() {
    if (destroyed_ || !DirectAds::Find()) return;
    if (auto* placed = AdOverlay::Get().FindView(overlayId_)) placed->visible = true;
    PayImpression();
}

void BannerView::Hide() {
    if (destroyed_ || !DirectAds::Find()) return;
    if (auto* placed = AdOverlay::Get().FindView(overlayId_)) placed->visible = false;
}

bool BannerView::IsVisible() const {
    if (destroyed_ || !DirectAds::Find()) return false;
    auto* placed = AdOverlay::Get().FindView(overlayId_);
    // A view that was shown but has not been filled yet does not count as visible.
    return placed && placed->visible && placed->filled;
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Checks that both systems still exist, because a view may outlive them at shutdown. The Find
    // test comes first, as it also covers a missing engine.
    if (DirectAds::Find() && Engine::Get().FindSystem<AdOverlay>()) AdOverlay::Get().RemoveView(overlayId_);
}

BannerView::~BannerView() {
    // A view dropped without Destroy leaves the screen too (while the engine still runs).
    if (!destroyed_ && DirectAds::Find() && Engine::Get().FindSystem<AdOverlay>())
        AdOverlay::Get().RemoveView(overlayId_);
}

}  // namespace tw
