/*
 * Pairs a pointer's press with its release and reports the drag between them as a direction and a
 * velocity. While enabled, a detector listens to InputSystem; OnInput stores a Press per pointer
 * id, and on release checks the length, classifies the drag and calls the subscribers. Subscribers
 * and enabled detectors live in a hub held by the engine, so a subscription belongs to no
 * particular detector.
 */
#include "engine/input/SwipeDetector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"

TW_ENUM_NAMES(tw::SwipeDirection, {"None", 0}, {"Up", 1}, {"Down", 2}, {"Left", 3}, {"Right", 4},
              {"UpLeft", 5}, {"UpRight", 6}, {"DownLeft", 7}, {"DownRight", 8});

namespace tw {
namespace {

// Subscribers and enabled detectors of one engine.
struct SwipeHub : EngineSystem {
    std::vector<std::pair<int, SwipeDetector::Handler>> handlers;
    // In order of enabling. The pointers are not owned; OnDisable takes its detector out.
    std::vector<SwipeDetector*> detectors;
    int nextId = 1;
};

SwipeHub& Hub() {
    return Engine::Get().System<SwipeHub>();
}

}  // namespace

int SwipeDetector::Subscribe(Handler handler) {
    auto& hub = Hub();
    const int id = hub.nextId++;
    hub.handlers.emplace_back(id, std::move(handler));
    return id;
}

void SwipeDetector::Unsubscribe(int id) {
    if (!Engine::HasInstance()) return;
    if (auto* hub = Engine::Get().FindSystem<SwipeHub>())
        std::erase_if(hub->handlers, [id](const auto& h) { return h.first == id; });
}

SwipeDetector* SwipeDetector::instance() {
    if (!Engine::HasInstance()) return nullptr;
    auto* hub = Engine::Get().FindSystem<SwipeHub>();
    return hub && !hub->detectors.empty() ? hub->detectors.back() : nullptr;
}

float SwipeDetector::DotsPerCentimetre() const {
    return Screen::DotsPerCentimetre();
}

bool SwipeDetector::IsSwipe(Vector2 pressPosition, Vector2 releasePosition) const {
    // At 72 dpi a centimetre is 28.35 pixels, so the default 0.5 cm needs 14.17: a drag of 14
    // pixels is a tap, one of 15 a swipe.
    return Vector2::Distance(pressPosition, releasePosition) / DotsPerCentimetre() >= minSwipeLength;
}

SwipeDirection SwipeDetector::Classify(Vector2 d, bool eightDirections) {
    if (d.sqrMagnitude() == 0) return SwipeDirection::None;
    if (!eightDirections) {
        // Equal parts count as vertical: (10, 10) is Up.
        if (std::fabs(d.x) > std::fabs(d.y)) return d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        return d.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    }
    // Eight sectors of 45° centred on the axes and the diagonals.
    float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180, but the sector index needs an angle from 0 up.
    if (angle < 0) angle += 360;
    static constexpr SwipeDirection kSectors[8] = {
        SwipeDirection::Right, SwipeDirection::UpRight,  SwipeDirection::Up,   SwipeDirection::UpLeft,
        SwipeDirection::Left,  SwipeDirection::DownLeft, SwipeDirection::Down, SwipeDirection::DownRight};
    // Adding half a sector centres Right on 0°, and % 8 wraps the top end: 350° gives 372.5 / 45 =
    // 8.28, floor 8, sector 0, Right. 45° gives 1.5, sector 1, UpRight.
    const int sector = static_cast<int>(std::floor((angle + 22.5f) / 45.0f)) % 8;
    return kSectors[sector];
}

void SwipeDetector::OnEnable() {
    Hub().detectors.push_back(this);
    // The callback captures this, so the returned id is kept for OnDisable to remove it.
    listener_ = Engine::Get().System<InputSystem>().AddListener(
        [this](const InputEvent& e, const PointerEventData& d) { OnInput(e, d); });
}

void SwipeDetector::OnDisable() {
    // Drops presses under way, so a release after enabling again finds no start and makes no
    // swipe.
    presses_.clear();
    if (auto* hub = Engine::Get().FindSystem<SwipeHub>()) std::erase(hub->detectors, this);
    if (auto* input = Engine::Get().FindSystem<InputSystem>()) input->RemoveListener(listener_);
    listener_ = 0;
}

void SwipeDetector::OnInput(const InputEvent& e, const PointerEventData& data) {
    using Kind = InputEvent::Kind;
    if (e.kind == Kind::PointerDown) {
        Press p;
        p.start = e.position;
        p.time = Time::unscaledTime;
        p.ignored = ignoreInterface && data.overInterface;
        if (!p.ignored && ignoreLayers != 0) {
            // Without a main camera the point can't be placed in the world, and the layers are not
            // checked.
            if (Camera* cam = Camera::main()) {
                const Vector2 world = cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
                for (Collider2D* c : Physics2D::OverlapPointAll(world, LayerMask(ignoreLayers)))
                    if (c && c->isActiveAndEnabled()) p.ignored = true;
            }
        }
        // Ignored presses are stored too: the verdict falls at the press, and where the release
        // lands does not alter it.
        presses_[e.pointerId] = p;
        return;
    }
    if (e.kind != Kind::PointerUp) return;
    auto it = presses_.find(e.pointerId);
    // Happens, for example, when the press came before this detector was enabled.
    if (it == presses_.end()) return;
    const Press p = it->second;
    presses_.erase(it);
    if (p.ignored || !IsSwipe(p.start, e.position)) return;
    const Vector2 delta = e.position - p.start;
    // At least one frame long, so a press and release in the same frame still has a finite speed.
    const float seconds = std::max(Time::unscaledTime - p.time, 1.0f / 60.0f);
    const SwipeDirection dir = Classify(delta, useEightDirections);
    // Because of the copy, a handler removed during the loop is still called for this swipe, and
    // one added is not.
    auto handlers = Hub().handlers;  // a handler may unsubscribe
    // A drag of 300 pixels in 0.1 s arrives as 3000 pixels per second.
    for (auto& [id, h] : handlers) h(dir, delta / seconds);
}

void SwipeDetector::Reflect(TypeInfo<SwipeDetector>& t) {
    t.Field("minSwipeLength", &SwipeDetector::minSwipeLength)
        .Field("ignoreLayers", &SwipeDetector::ignoreLayers)
        .Field("useEightDirections", &SwipeDetector::useEightDirections)
        .Field("ignoreInterface", &SwipeDetector::ignoreInterface);
}

REGISTER_COMPONENT(SwipeDetector);

}  // namespace tw
