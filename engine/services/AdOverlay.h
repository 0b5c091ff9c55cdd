#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/services/ServiceTypes.h"
#include "engine/ui/SafeArea.h"

namespace tw {

struct OverlayContext;

// What the stand-in services put on the screen, above everything the game draws: at most one
// full-screen placeholder (an ad or a consent form) with its title, a countdown and a close button,
// and the banners and medium rectangles in their places. Places are given in reference pixels of the
// portrait screen (1080 × 1920, origin top left, y down); on a screen of another shape a place at an
// edge keeps to that edge. It draws through the render system, above the interface.
//
// The countdown runs on real frame time. The close button appears when it ends (at once for views
// that may be closed early, such as a rewarded video the player gives up); in headless runs, or
// always, as AdsSettings::autoClose says, the placeholder closes by itself when the countdown ends.
class AdOverlay : public EngineSystem {
public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    static constexpr float PixelsPerDp = 3.0f;  // density-independent pixels on the reference screen

    struct Presentation {
        std::string title;    // "Interstitial", "Consent form", ...
        std::string network;  // whose placeholder it is
        float countdown = 5.0f;
        bool closableEarly = false;
        bool form = false;  // a consent or privacy form rather than an ad: no ad badge, no reward
        // completed: the countdown had ended when it closed.
        std::function<void(bool completed)> onClose;
        std::function<void()> onClick;
    };
    struct FullScreenView {
        uint64_t id = 0;
        Presentation presentation;
        float remaining = 0;  // seconds of countdown left
        bool CloseShown() const { return remaining <= 0 || presentation.closableEarly; }
    };
    struct PlacedView {
        uint64_t id = 0;
        AdKind kind = AdKind::Banner;
        std::string network;
        Rect rect;
        Color background = Color::black();
        bool visible = false;
        bool filled = false;  // an ad is loaded into it (an empty view draws nothing)
    };

    AdOverlay();
    ~AdOverlay() override;
    static AdOverlay& Get() { return Engine::Get().System<AdOverlay>(); }

    // Whether this run has no window (the placeholder may then close itself). Set by the app.
    static void SetHeadless(bool headless);
    static bool Headless();

    // Puts a full-screen placeholder up; 0 when another one is already up.
    uint64_t Present(Presentation presentation);
    const FullScreenView* Current() const { return current_ ? &*current_ : nullptr; }
    bool IsPresenting() const { return current_.has_value(); }
    // The close button; false when there is none to press.
    bool PressClose();
    // A press on the placeholder itself (not on its close button).
    bool PressAd();
    // The bands the shown banners and rectangles cover at the screen's edges; the interface lays
    // itself out clear of them (SafeArea).
    SafeArea::Insets Insets() const;
    // A tap in screen pixels (Screen: y up, origin bottom left): on the close button, on the ad, or
    // on a banner. True when the overlay took it. The overlay answers the input system's interface hit
    // test first, so while a full-screen placeholder is up every tap lands here and nothing reaches
    // the game behind it.
    bool Press(Vector2 screenPosition);
    // Whether the overlay covers this screen point (a full-screen placeholder covers every point).
    bool Covers(Vector2 screenPosition) const;
    // Where the close button is, in reference pixels.
    static Rect CloseButtonRect();
    // A reference-pixel place on the current screen (y down), kept to the edges it touches.
    static Rect OnScreen(const Rect& reference);

    uint64_t AddView(PlacedView view);  // returns the id given to it
    PlacedView* FindView(uint64_t id);
    void RemoveView(uint64_t id);
    const std::vector<PlacedView>& Views() const { return views_; }
    // Set a view's click handler (a press on a visible banner).
    void SetViewClick(uint64_t id, std::function<void()> onClick);

    // A rect of this size at a named position.
    static Rect Place(AdPosition position, float width, float height);

    // One line per thing on screen, for logs and tests: "full-screen Interstitial 3.2s", "banner bottom".
    std::vector<std::string> Describe() const;

private:
    void Tick();
    void Draw(OverlayContext& ctx);
    void Finish(bool completed);

    std::optional<FullScreenView> current_;
    std::vector<PlacedView> views_;
    std::vector<std::pair<uint64_t, std::function<void()>>> viewClicks_;
    uint64_t nextId_ = 1;
    int hook_ = 0;
    int drawer_ = 0;
    int hitTest_ = 0;
    int safeArea_ = 0;
    Ref<GameObject> catcher_;  // receives the taps the hit test claims
};

}  // namespace tw
