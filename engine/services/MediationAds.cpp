/*
 * Simulates an ad mediation network whose fills, failures, delays and revenue are drawn from the
 * configured behaviour. Full-screen ads use one slot per kind and unit, which goes from Empty
 * through Loading, Ready and Showing back to Empty. Banners and MRecs are views placed on the
 * overlay that load on creation and retry after a failure. Listeners are called from callbacks on
 * the service loop, not from inside the call that caused the event, and those callbacks drop out
 * once this object is gone. Loads started before InitializeSdk has completed fail.
 */
#include "engine/services/MediationAds.h"

#include "engine/core/Log.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/ServiceKeys.h"
#include "engine/services/ServiceLoop.h"

namespace tw {
namespace {

const AdNetworkBehaviour& Settings() {
    return AdsSettings::Current().mediation;
}

std::string_view Title(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded video";
        case AdKind::AppOpen:
            return "App open ad";
        default:
            return "Ad";
    }
}

// Error codes as the mediation network numbers them.
const AdError kNotInitialised{-5601, "SDK not initialised"};
const AdError kNoUnit{-5603, "ad unit identifier is empty"};
const AdError kNotReady{-24, "ad is not ready"};
const AdError kAnotherShowing{-23, "another full-screen ad is already showing"};

}  // namespace

// The seed is mapped to an odd number, for example 3 to 7.
MediationAds::MediationAds() : draws_(AdsSettings::Current().seed * 2u + 1u) {}
// Posted callbacks hold alive_ weakly and have to test it before touching a member, because the
// service loop may still run them after this object is destroyed.
MediationAds::~MediationAds() {
    *alive_ = false;
}

// Repeated calls while starting or after success do nothing. Both failure paths leave the two
// flags false and raise no event, so a later call can try again.
void MediationAds::InitializeSdk() {
    if (initialized_ || initializing_) return;
    if (sdkKey_.empty()) {
        Log::Error("Mediation ads: the SDK key is not set; the SDK stays uninitialised");
        return;
    }
    if (Settings().initFails) {
        Log::Warning("Mediation ads: initialisation failed");
        return;
    }
    initializing_ = true;
    std::weak_ptr<bool> alive = alive_;
    ServiceLoop::Get().PostAfter(Settings().initLatency, [this, alive] {
        if (alive.expired()) return;
        // The flags change before the event so that a listener can start loading ads from inside
        // it.
        initializing_ = false;
        initialized_ = true;
        OnSdkInitializedEvent.Raise();
    });
}

// For full-screen kinds only: whatever is not Rewarded or AppOpen gets the interstitial events.
// Views go through ViewEventsOf.
MediationAds::FullScreenEvents& MediationAds::EventsOf(AdKind kind) {
    if (kind == AdKind::Rewarded) return Rewarded;
    if (kind == AdKind::AppOpen) return AppOpen;
    return Interstitial;
}

// The kind is part of the key, so the same unit used for two kinds has two independent slots.
std::string MediationAds::SlotKey(AdKind kind, const std::string& unit) {
    return std::string(AdKindKey(kind)) + "|" + unit;
}

// Network and revenue are drawn once per load. The result is stored with the ad and passed to its
// later events, so they all report the same amounts.
AdInfo MediationAds::MakeInfo(AdKind kind, const std::string& unit) {
    const AdKindBehaviour& k = Settings().Of(kind);
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.adUnitName = ServiceKeys::Current().UnitName(unit);
    info.adFormat = AdKindFormat(kind);
    info.networkName = draws_.Source(Settings());
    info.networkPlacement = info.adUnitName;
    info.revenue = draws_.Revenue(k);
    info.currency = "USD";
    return info;
}

// The outcome is decided now and only announced after the latency: a load requested before
// initialisation finishes fails even if the SDK becomes ready in the meantime. An empty unit is
// reported ahead of a missing initialisation.
void MediationAds::Load(AdKind kind, const std::string& unit) {
    Slot& slot = slots_[SlotKey(kind, unit)];
    if (slot.state != SlotState::Empty) return;  // one load at a time; a ready ad stays ready
    slot.state = SlotState::Loading;
    const uint64_t generation = ++slot.generation;
    const AdKindBehaviour& k = Settings().Of(kind);
    const float latency = draws_.Latency(k);
    std::optional<AdError> error;
    if (unit.empty())
        error = kNoUnit;
    else if (!initialized_)
        error = kNotInitialised;
    else if (!draws_.Chance(k.fillRate))
        error = draws_.Failure(k);
    AdInfo info = error ? AdInfo{} : MakeInfo(kind, unit);
    std::weak_ptr<bool> alive = alive_;
    ServiceLoop::Get().PostAfter(latency, [this, alive, kind, unit, generation, error, info] {
        if (alive.expired()) return;
        // Looked up again by key, and acted on only while the slot is still in the load that
        // posted this callback.
        Slot& s = slots_[SlotKey(kind, unit)];
        if (s.generation != generation || s.state != SlotState::Loading) return;
        if (error) {
            // The state is set before the event in both branches, so a listener may call Load
            // again after a failure or Show after a success.
            s.state = SlotState::Empty;
            EventsOf(kind).OnAdLoadFailedEvent.Raise(unit, *error);
        } else {
            s.state = SlotState::Ready;
            s.info = info;
            EventsOf(kind).OnAdLoadedEvent.Raise(unit, info);
        }
    });
}

// Uses find so that asking about a unit does not create a slot for it.
bool MediationAds::IsReady(AdKind kind, const std::string& unit) const {
    auto it = slots_.find(SlotKey(kind, unit));
    return it != slots_.end() && it->second.state == SlotState::Ready;
}

void MediationAds::Show(AdKind kind, const std::string& unit) {
    std::weak_ptr<bool> alive = alive_;
    // Reports a failure through the loop, so the caller of Show has returned before its listener
    // runs.
    auto failLater = [this, alive, kind, unit](AdError error, AdInfo info) {
        ServiceLoop::Get().Post([this, alive, kind, unit, error, info] {
            if (!alive.expired()) EventsOf(kind).OnAdDisplayFailedEvent.Raise(unit, error, info);
        });
    };
    // A unit that was never loaded gets an Empty slot here and fails as not ready.
    Slot& slot = slots_[SlotKey(kind, unit)];
    if (slot.state != SlotState::Ready) return failLater(kNotReady, AdInfo{});
    const AdKindBehaviour& k = Settings().Of(kind);
    AdInfo info = slot.info;
    if (draws_.Chance(k.displayFailRate)) {
        // A failed display uses the ad up, as the network does.
        slot.state = SlotState::Empty;
        return failLater(k.displayFailure, info);
    }
    // Drawn before the ad starts, and only for rewarded ads. The reward also needs the ad to be
    // completed, so closing early loses it even when this is true.
    const bool earns = kind == AdKind::Rewarded && draws_.Chance(k.rewardRate);
    AdOverlay::Presentation p;
    p.title = Title(kind);
    p.network = NetworkName;
    p.countdown = k.countdown;
    p.closableEarly = kind == AdKind::Rewarded;  // giving up forfeits the reward
    p.onClick = [this, alive, kind, unit, info] {
        ServiceLoop::Get().Post([this, alive, kind, unit, info] {
            if (!alive.expired()) EventsOf(kind).OnAdClickedEvent.Raise(unit, info);
        });
    };
    p.onClose = [this, alive, kind, unit, info, earns](bool completed) {
        ServiceLoop::Get().Post([this, alive, kind, unit, info, earns, completed] {
            if (alive.expired()) return;
            // The reward comes before the hidden event, and the slot is still Showing at that
            // point. A Load called from the reward listener is therefore ignored, while one called
            // from the hidden listener starts at once.
            if (kind == AdKind::Rewarded && earns && completed)
                EventsOf(kind).OnAdReceivedRewardEvent.Raise(unit, Reward{}, info);
            Slot& s = slots_[SlotKey(kind, unit)];
            if (s.state == SlotState::Showing) s.state = SlotState::Empty;
            EventsOf(kind).OnAdHiddenEvent.Raise(unit, info);
        });
    };
    // Zero means the overlay did not take the ad. The slot stays Ready, so the same ad can be
    // shown later, unlike after a failed display.
    if (AdOverlay::Get().Present(std::move(p)) == 0) return failLater(kAnotherShowing, info);
    slot.state = SlotState::Showing;
    ServiceLoop::Get().Post([this, alive, kind, unit, info] {
        if (alive.expired()) return;
        EventsOf(kind).OnAdDisplayedEvent.Raise(unit, info);
        EventsOf(kind).OnAdRevenuePaidEvent.Raise(unit, info);
    });
}

// Views are keyed by unit alone, so creating one for a unit that already has a view replaces it,
// even if the kind differs.
void MediationAds::CreateView(const std::string& unit, AdKind kind, Rect rect) {
    auto it = views_.find(unit);
    if (it != views_.end()) AdOverlay::Get().RemoveView(it->second.overlayId);
    View v;
    v.kind = kind;
    AdOverlay::PlacedView placed;
    placed.kind = kind;
    placed.network = NetworkName;
    placed.rect = rect;
    v.overlayId = AdOverlay::Get().AddView(placed);
    std::weak_ptr<bool> alive = alive_;
    AdOverlay::Get().SetViewClick(v.overlayId, [this, alive, unit] {
        ServiceLoop::Get().Post([this, alive, unit] {
            if (alive.expired()) return;
            // The click reports the ad the view holds when the callback runs, and is dropped if
            // the unit has no view by then.
            auto it = views_.find(unit);
            if (it != views_.end())
                ViewEventsOf(it->second.kind).OnAdClickedEvent.Raise(unit, it->second.info);
        });
    });
    // Has to be stored before LoadView, which finds the view by its unit.
    views_[unit] = v;
    LoadView(unit);
}

// One load at a time per view. An ad already in place stays during a reload and also if the reload
// fails.
void MediationAds::LoadView(const std::string& unit) {
    auto it = views_.find(unit);
    if (it == views_.end() || it->second.loading) return;
    View& v = it->second;
    v.loading = true;
    const uint64_t generation = ++v.generation;
    const AdKindBehaviour& k = Settings().Of(v.kind);
    const float latency = draws_.Latency(k);
    std::optional<AdError> error;
    if (unit.empty())
        error = kNoUnit;
    else if (!initialized_)
        error = kNotInitialised;
    else if (!draws_.Chance(k.fillRate))
        error = draws_.Failure(k);
    AdInfo info = error ? AdInfo{} : MakeInfo(v.kind, unit);
    std::weak_ptr<bool> alive = alive_;
    ServiceLoop::Get().PostAfter(latency, [this, alive, unit, generation, error, info] {
        if (alive.expired()) return;
        auto it = views_.find(unit);
        if (it == views_.end() || it->second.generation != generation) return;
        View& view = it->second;
        view.loading = false;
        if (error) {
            ViewEventsOf(view.kind).OnAdLoadFailedEvent.Raise(unit, *error);
            // Keeps trying for as long as the view exists, which is how a banner created before
            // initialisation gets its ad later. If load 3 failed and another LoadView has since
            // started load 4, the retry for 3 does nothing.
            ServiceLoop::Get().PostAfter(ViewRetrySeconds, [this, alive, unit, generation] {
                if (alive.expired()) return;
                auto again = views_.find(unit);
                if (again != views_.end() && again->second.generation == generation) LoadView(unit);
            });
            return;
        }
        view.loaded = true;
        view.info = info;
        // Each newly loaded ad earns its own impression.
        view.impressionPaid = false;
        if (auto* placed = AdOverlay::Get().FindView(view.overlayId)) placed->filled = true;
        ViewEventsOf(view.kind).OnAdLoadedEvent.Raise(unit, info);
        // Passes the unit rather than the view reference, because a listener of the event above
        // may have destroyed the view.
        PayViewImpression(unit);
    });
}

// Pays once per loaded ad, when it is both loaded and visible, whichever comes last. An ad loaded
// while hidden pays on the first SetViewVisible(true); hiding and showing it again pays nothing
// more.
void MediationAds::PayViewImpression(const std::string& unit) {
    auto it = views_.find(unit);
    if (it == views_.end()) return;
    View& v = it->second;
    auto* placed = AdOverlay::Get().FindView(v.overlayId);
    if (!v.loaded || v.impressionPaid || !placed || !placed->visible) return;
    // Marked before posting, so a second call before the loop runs cannot pay twice.
    v.impressionPaid = true;
    std::weak_ptr<bool> alive = alive_;
    AdKind kind = v.kind;
    AdInfo info = v.info;
    ServiceLoop::Get().Post([this, alive, kind, unit, info] {
        if (!alive.expired()) ViewEventsOf(kind).OnAdRevenuePaidEvent.Raise(unit, info);
    });
}

void MediationAds::CreateBanner(const std::string& unit, AdPosition position) {
    // A standard 320 × 50 banner across the reference screen.
    CreateView(unit, AdKind::Banner,
               AdOverlay::Place(position, 320 * AdOverlay::PixelsPerDp, 50 * AdOverlay::PixelsPerDp));
}

void MediationAds::SetBannerBackgroundColor(const std::string& unit, Color color) {
    auto it = views_.find(unit);
    if (it == views_.end()) return;
    if (auto* placed = AdOverlay::Get().FindView(it->second.overlayId)) placed->background = color;
}

void MediationAds::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                           const std::string& value) {
    // Only the adaptive switch changes anything here: an adaptive banner spans the screen width.
    auto it = views_.find(unit);
    if (it == views_.end() || key != "adaptive_banner") return;
    if (auto* placed = AdOverlay::Get().FindView(it->second.overlayId)) {
        float w = value == "true" ? AdOverlay::ReferenceWidth : 320 * AdOverlay::PixelsPerDp;
        // Keeps the centre in place: x 100 and width 400 widened to 1000 gives x -200, and the
        // middle stays at 300. Any value but "true" returns to the standard width.
        placed->rect.x += (placed->rect.width - w) / 2;
        placed->rect.width = w;
    }
}

void MediationAds::DestroyBanner(const std::string& unit) {
    auto it = views_.find(unit);
    if (it == views_.end()) return;
    // The overlay id is stored in the entry, so the overlay view has to go before the entry is
    // erased.
    AdOverlay::Get().RemoveView(it->second.overlayId);
    views_.erase(it);
}

void MediationAds::CreateMRec(const std::string& unit, AdPosition position) {
    CreateView(unit, AdKind::MRec,
               AdOverlay::Place(position, 300 * AdOverlay::PixelsPerDp, 250 * AdOverlay::PixelsPerDp));
}

// Takes the corner in dp and scales it to overlay pixels, like the size.
void MediationAds::CreateMRec(const std::string& unit, float xDp, float yDp) {
    CreateView(unit, AdKind::MRec,
               {xDp * AdOverlay::PixelsPerDp, yDp * AdOverlay::PixelsPerDp, 300 * AdOverlay::PixelsPerDp,
                250 * AdOverlay::PixelsPerDp});
}

// A unit whose view is of another kind is left alone, so a banner call cannot hide an MRec.
void MediationAds::SetViewVisible(const std::string& unit, AdKind kind, bool visible) {
    auto it = views_.find(unit);
    if (it == views_.end() || it->second.kind != kind) return;
    if (auto* placed = AdOverlay::Get().FindView(it->second.overlayId)) placed->visible = visible;
    if (visible) PayViewImpression(unit);
}

// A visible view whose first ad has not arrived yet does not count as showing.
bool MediationAds::IsViewShowing(const std::string& unit) const {
    auto it = views_.find(unit);
    if (it == views_.end()) return false;
    auto* placed = AdOverlay::Get().FindView(it->second.overlayId);
    return placed && placed->visible && placed->filled;
}

}  // namespace tw
