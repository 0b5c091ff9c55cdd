/*
 * Keeps at most one full-screen placeholder and a list of placed views, and feeds them time, taps
 * and drawing. The constructor registers a tick, a drawer, an interface hit test and a safe area
 * source, each calling back into this object, and the destructor withdraws them by the ids it
 * kept. A tap passes from the hit test (Covers) to the catcher object, whose click handler calls
 * Press to choose between close button, ad and view. Both the close button and Tick end a
 * placeholder through Finish. Views and their click handlers sit in separate lists joined by id.
 */
#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdsSettings.h"
#include "engine/ui/SafeArea.h"

namespace tw {
namespace {
std::optional<bool> g_headless;  // unset: headless unless the render system draws to a window
constexpr int kTickOrder = 1000;
constexpr int kDrawOrder = 1000;      // above the interface (order 0)
constexpr int kHitTestOrder = -1000;  // before the interface's own hit test

// Takes the taps on whatever the overlay shows.
class AdOverlayCatcher : public Behaviour {
public:
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEventData& e) override {
        // The position goes on as it came, with y up; Press does the flip to y down.
        if (auto* overlay = Engine::Get().FindSystem<AdOverlay>()) overlay->Press(e.position);
    }
};
}  // namespace

void AdOverlay::SetHeadless(bool headless) {
    g_headless = headless;
}

bool AdOverlay::Headless() {
    // An explicit SetHeadless value wins over detection. Without one, a missing engine, render
    // system, painter or window each counts as headless.
    if (g_headless) return *g_headless;
    auto* render = Engine::HasInstance() ? Engine::Get().FindSystem<RenderSystem>() : nullptr;
    return !(render && render->painter() && render->painter()->IsWindow());
}

AdOverlay::AdOverlay() {
    hook_ = Engine::Get().AddHook(Phase::Update, kTickOrder, [this] { Tick(); });
    drawer_ = Engine::Get().System<RenderSystem>().AddOverlay(kDrawOrder,
                                                              [this](OverlayContext& ctx) { Draw(ctx); });
    GameObject* catcher = GameObject::Create("[ad overlay]");
    catcher->AddComponent<AdOverlayCatcher>();
    Engine::Get().DontDestroyOnLoad(catcher);
    catcher_ = catcher;
    // Returning the catcher claims the tap for the overlay, and a null result leaves the point to
    // the hit tests that follow.
    hitTest_ = Engine::Get().System<InputSystem>().AddInterfaceHitTest(
        kHitTestOrder, [this](Vector2 p) -> GameObject* { return Covers(p) ? catcher_.Get() : nullptr; });
    safeArea_ = SafeArea::AddSource([this] { return Insets(); });
}

SafeArea::Insets AdOverlay::Insets() const {
    // Each shown banner or rectangle takes the band from the edge nearest to it to its far side.
    const float sh = static_cast<float>(Screen::height());
    SafeArea::Insets in;
    for (const PlacedView& v : views_) {
        if (!v.visible || !v.filled) continue;
        const Rect r = OnScreen(v.rect);
        // The larger band wins, so views at the same edge do not add up. On a 1920-high screen a
        // view at y 1770, 150 high, has its centre at 1845 and gives bottom = 1920 - 1770 = 150. A
        // centre exactly halfway counts as bottom.
        if (r.center().y < sh / 2)
            in.top = std::max(in.top, r.yMax());
        else
            in.bottom = std::max(in.bottom, sh - r.y);
    }
    return in;
}

AdOverlay::~AdOverlay() {
    // This source is not registered through the engine, so it is removed before the early return
    // for an engine that is already gone.
    SafeArea::RemoveSource(safeArea_);
    if (!Engine::HasInstance()) return;
    Engine::Get().RemoveHook(hook_);
    if (auto* render = Engine::Get().FindSystem<RenderSystem>()) render->RemoveOverlay(drawer_);
    if (auto* input = Engine::Get().FindSystem<InputSystem>()) input->RemoveInterfaceHitTest(hitTest_);
}

bool AdOverlay::Covers(Vector2 screenPosition) const {
    if (current_) return true;
    // Screen points have y up and placed rectangles y down: on a 1920-high screen a tap at y 1900
    // becomes 20, near the top.
    const Vector2 p{screenPosition.x, static_cast<float>(Screen::height()) - screenPosition.y};
    for (const PlacedView& v : views_)
        if (v.visible && v.filled && OnScreen(v.rect).Contains(p)) return true;
    return false;
}

// Ids start at 1 and are shared with the placed views, so 0 can only mean refusal. A refused
// presentation gets no onClose call.
uint64_t AdOverlay::Present(Presentation presentation) {
    if (current_) return 0;
    FullScreenView v;
    v.id = nextId_++;
    // Must be read before the move below empties the presentation. A negative countdown becomes 0,
    // which shows the close button at once.
    v.remaining = std::max(0.0f, presentation.countdown);
    v.presentation = std::move(presentation);
    current_ = std::move(v);
    return current_->id;
}

void AdOverlay::Finish(bool completed) {
    if (!current_) return;
    // The callback is moved out and the view cleared before the call, so that onClose can Present
    // the next placeholder; with current_ still set, that call would return 0.
    auto onClose = std::move(current_->presentation.onClose);
    current_.reset();
    if (onClose) onClose(completed);
}

bool AdOverlay::PressClose() {
    if (!current_ || !current_->CloseShown()) return false;
    // A view closed early with 3 seconds left reports completed = false; the same view at 0
    // reports true.
    Finish(current_->remaining <= 0);
    return true;
}

bool AdOverlay::PressAd() {
    if (!current_) return false;
    if (current_->presentation.onClick) current_->presentation.onClick();
    return true;
}

// Spans x 920 to 1040 in reference pixels. It touches no edge, so OnScreen moves it along with the
// centred reference rectangle.
Rect AdOverlay::CloseButtonRect() {
    return {ReferenceWidth - 160.0f, 40.0f, 120.0f, 120.0f};
}

Rect AdOverlay::OnScreen(const Rect& r) {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // Moves a place without scaling it. On a 1080 × 2400 screen, y 1770 with height 150 ends at
    // 1920, so it becomes 2250 and still touches the bottom, while y 835 with height 250 touches
    // neither edge and becomes 1075.
    auto place = [](float at, float size, float reference, float screen) {
        if (at <= 0) return at;                                      // kept to the near edge
        if (at + size >= reference) return at + screen - reference;  // kept to the far edge
        return at + (screen - reference) / 2;                        // centred with the reference rectangle
    };
    return {place(r.x, r.width, ReferenceWidth, sw), place(r.y, r.height, ReferenceHeight, sh), r.width,
            r.height};
}

bool AdOverlay::Press(Vector2 screenPosition) {
    const Vector2 p{screenPosition.x, static_cast<float>(Screen::height()) - screenPosition.y};
    if (current_) {
        // The button lies on the ad, so it is tested first. While it is hidden, a tap in its place
        // counts as a tap on the ad.
        if (OnScreen(CloseButtonRect()).Contains(p) && current_->CloseShown()) return PressClose();
        return PressAd();
    }
    // Draw paints the list front to back, so walking it in reverse gives the tap to the view
    // painted on top.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        if (!it->visible || !it->filled || !OnScreen(it->rect).Contains(p)) continue;
        for (auto& [id, fn] : viewClicks_)
            if (id == it->id && fn) fn();
        // A view without a click handler still takes the tap, in agreement with Covers.
        return true;
    }
    return false;
}

uint64_t AdOverlay::AddView(PlacedView view) {
    view.id = nextId_++;
    views_.push_back(view);
    return view.id;
}

// The pointer goes into a vector, so it must not be kept across AddView or RemoveView.
AdOverlay::PlacedView* AdOverlay::FindView(uint64_t id) {
    for (auto& v : views_)
        if (v.id == id) return &v;
    return nullptr;
}

void AdOverlay::RemoveView(uint64_t id) {
    std::erase_if(views_, [id](const PlacedView& v) { return v.id == id; });
    std::erase_if(viewClicks_, [id](const auto& c) { return c.first == id; });
}

void AdOverlay::SetViewClick(uint64_t id, std::function<void()> onClick) {
    std::erase_if(viewClicks_, [id](const auto& c) { return c.first == id; });
    viewClicks_.emplace_back(id, std::move(onClick));
}

// The two switches settle x and y independently, and a position named in neither stays centred on
// that axis. BottomCenter with 960 × 150 gives x = 60 and y = 1770.
Rect AdOverlay::Place(AdPosition position, float w, float h) {
    float x = (ReferenceWidth - w) / 2, y = (ReferenceHeight - h) / 2;
    switch (position) {
        case AdPosition::TopLeft:
        case AdPosition::CenterLeft:
        case AdPosition::BottomLeft:
            x = 0;
            break;
        case AdPosition::TopRight:
        case AdPosition::CenterRight:
        case AdPosition::BottomRight:
            x = ReferenceWidth - w;
            break;
        default:
            break;
    }
    switch (position) {
        case AdPosition::TopLeft:
        case AdPosition::TopCenter:
        case AdPosition::TopRight:
            y = 0;
            break;
        case AdPosition::BottomLeft:
        case AdPosition::BottomCenter:
        case AdPosition::BottomRight:
            y = ReferenceHeight - h;
            break;
        default:
            break;
    }
    return {x, y, w, h};
}

void AdOverlay::Tick() {
    if (!current_) return;
    // Unscaled time keeps the countdown running whatever the game's time scale. The clamp makes
    // the ended state exactly 0.
    current_->remaining = std::max(0.0f, current_->remaining - Time::unscaledDeltaTime);
    if (current_->remaining > 0) return;
    AutoClose mode = AdsSettings::Current().autoClose;
    // When the mode does not allow this, the placeholder stays at 0 and waits for PressClose; the
    // test repeats every tick, so a changed setting still takes effect.
    if (mode == AutoClose::Always || (mode == AutoClose::Headless && Headless())) Finish(true);
}

std::vector<std::string> AdOverlay::Describe() const {
    std::vector<std::string> out;
    if (current_) {
        char left[32];
        std::snprintf(left, sizeof left, "%.1fs", current_->remaining);
        out.push_back("full-screen " + current_->presentation.title + " (" + current_->presentation.network +
                      ") " + left);
    }
    for (auto& v : views_)
        if (v.visible && v.filled) out.push_back(std::string(AdKindKey(v.kind)) + " (" + v.network + ")");
    return out;
}

}  // namespace tw
