/*
 * Turns queued raw events into pointer callbacks on game objects. A hook in the input phase drains
 * the queue, and Route takes each pointer event through the hit test, the search for a handler,
 * the callbacks and then the listeners. State kept per pointer id carries the pressed and hovered
 * objects from one event to the next, so that a release can be matched to its press. The pressed
 * object is fetched again from its Ref between callbacks, because a handler may destroy it.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/PhysicsRaycaster2D.h"
#include "engine/render/Camera.h"

namespace tw {

InputSystem::InputSystem() {
    hook_ = Engine::Get().AddHook(Phase::Input, 0, [this] { ProcessQueue(); });
}

InputSystem::~InputSystem() {
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

int InputSystem::AddInterfaceHitTest(int order, std::function<GameObject*(Vector2)> test) {
    const int id = nextId_++;
    HitTest_ h{id, order, std::move(test)};
    // Inserting after equal orders keeps ties in the order they were added: with tests of order 0
    // and 10 present, a new one of order 0 goes between them.
    auto at = std::upper_bound(hitTests_.begin(), hitTests_.end(), h,
                               [](const HitTest_& a, const HitTest_& b) { return a.order < b.order; });
    hitTests_.insert(at, std::move(h));
    return id;
}

void InputSystem::RemoveInterfaceHitTest(int id) {
    std::erase_if(hitTests_, [id](const HitTest_& h) { return h.id == id; });
}

int InputSystem::AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void InputSystem::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

PointerHit InputSystem::HitTest(Vector2 screenPoint) const {
    for (const HitTest_& h : hitTests_)
        if (GameObject* go = h.test(screenPoint)) return {go, true};
    // The world is asked only after every interface test returned null. Without a main camera, or
    // with its raycaster absent or disabled, the pointer hits nothing.
    Camera* cam = Camera::main();
    if (!cam) return {};
    auto* caster = cam->GetComponent<PhysicsRaycaster2D>();
    if (!caster || !caster->isActiveAndEnabled()) return {};
    return {caster->Raycast(screenPoint), false};
}

GameObject* InputSystem::FindHandler(GameObject* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // An unusable object is passed over, but the climb goes on, since an ancestor may still be
        // active and take the event.
        if (go->IsDestroying() || !go->activeInHierarchy()) continue;
        for (auto& c : go->components()) {
            if (!c->IsBehaviour() || c->IsDestroying()) continue;
            auto* b = static_cast<Behaviour*>(c.get());
            if (b->enabled() && b->HandlesPointer()) return go;
        }
    }
    return nullptr;
}

void InputSystem::Send(GameObject* handler, Callback callback, const PointerEventData& data) {
    if (!handler) return;
    // Collected first: a handler may add or remove components, or destroy the object.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : handler->components())
        if (c->IsBehaviour() && !c->IsDestroying()) {
            auto* b = static_cast<Behaviour*>(c.get());
            if (b->HandlesPointer()) targets.emplace_back(b);
        }
    // Each target is checked again right before its call, because an earlier one in this loop may
    // have disabled or destroyed it.
    for (auto& r : targets)
        if (Behaviour* b = r.Get(); b && !b->IsDestroying() && b->isActiveAndEnabled()) (b->*callback)(data);
}

bool InputSystem::primaryHeld() const {
    return heldCount() > 0;
}

int InputSystem::heldCount() const {
    int n = 0;
    for (auto& [id, s] : pointers_) n += s.down ? 1 : 0;
    return n;
}

void InputSystem::ProcessQueue() {
    // Cleared even when the queue is empty, so both flags last a single frame. A press and release
    // queued together set both, while primaryHeld() already reads false.
    downThisFrame_ = upThisFrame_ = false;
    // Events queued while these run (a handler replaying input) wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(queue_);
    for (const InputEvent& e : events) Route(e);
}

void InputSystem::UpdateHover(PointerState& s, GameObject* now) {
    GameObject* handler = FindHandler(now);
    GameObject* before = s.hovered.Get();
    // Hover is compared by handler, not by the object hit, so moving between two children of the
    // same handler sends no exit or enter.
    if (handler == before) return;
    s.hovered = handler;
    Send(before, &Behaviour::OnPointerExit, s.data);
    Send(handler, &Behaviour::OnPointerEnter, s.data);
}

void InputSystem::Route(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    if (e.kind == Kind::Pause || e.kind == Kind::Resume) {
        Engine::Get().ApplicationPause(e.kind == Kind::Pause);
        static const PointerEventData none;
        // The loop runs over a copy, so a listener may add or remove listeners while it is being
        // called.
        for (auto& [id, l] : std::vector(listeners_)) l(e, none);
        return;
    }
    PointerState& s = pointers_[e.pointerId];
    PointerEventData& d = s.data;
    const Camera* cam = Camera::main();
    auto world = [&](Vector2 p) {
        // With no main camera the world position is just the screen position.
        Vector3 w = cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}) : Vector3(p);
        w.z = 0;
        return w;
    };
    lastPosition_ = e.position;

    if (e.kind == Kind::PointerDown) {
        if (s.down) {
            // A down without its up (a lost release): finish the old press quietly first.
            Send(s.pressHandler.Get(), &Behaviour::OnPointerUp, d);
            if (d.dragging) Send(s.pressHandler.Get(), &Behaviour::OnEndDrag, d);
        }
        // Starting from fresh data drops the delta and drag flag of the previous press.
        d = PointerEventData{};
        d.pointerId = e.pointerId;
        d.position = d.pressPosition = e.position;
        d.worldPosition = world(e.position);
        d.pressTime = Time::unscaledTime;
        const PointerHit hit = HitTest(e.position);
        d.overInterface = hit.overInterface;
        d.pointerEnter = hit.object;
        UpdateHover(s, hit.object);
        s.down = true;
        downThisFrame_ = true;
        s.pressHandler = FindHandler(hit.object);
        d.pointerPress = s.pressHandler.Get();
        Send(s.pressHandler.Get(), &Behaviour::OnPointerDown, d);
    } else if (e.kind == Kind::PointerMove) {
        d.pointerId = e.pointerId;
        d.delta = e.position - d.position;
        d.position = e.position;
        d.worldPosition = world(e.position);
        // A negative id is the mouse, which hovers with no button held. Other pointers are hit
        // tested on a move only while down.
        if (s.down || e.pointerId < 0) {
            const PointerHit hit = HitTest(e.position);
            d.overInterface = hit.overInterface;
            d.pointerEnter = hit.object;
            UpdateHover(s, hit.object);
        }
        if (s.down) {
            GameObject* handler = s.pressHandler.Get();
            // Distance is measured from the press, not from the last event. With the default
            // threshold of 10, a press at (100, 100) moved to (106, 108) has travelled exactly 10
            // and starts a drag. The flag then stays set even if the pointer comes back, and this
            // same event also sends the first OnDrag.
            if (!d.dragging && Vector2::Distance(e.position, d.pressPosition) >= dragThreshold) {
                d.dragging = true;
                Send(handler, &Behaviour::OnBeginDrag, d);
            }
            if (d.dragging) Send(s.pressHandler.Get(), &Behaviour::OnDrag, d);
        }
    } else if (e.kind == Kind::PointerUp) {
        if (!s.down) return;  // an up without its down (pressed before the game had focus)
        d.delta = e.position - d.position;
        d.position = e.position;
        d.worldPosition = world(e.position);
        const PointerHit hit = HitTest(e.position);
        d.overInterface = hit.overInterface;
        d.pointerEnter = hit.object;
        // Cleared before the callbacks, so a handler that polls primaryHeld() during its
        // OnPointerUp no longer counts this pointer.
        s.down = false;
        upThisFrame_ = true;
        GameObject* pressed = s.pressHandler.Get();
        Send(pressed, &Behaviour::OnPointerUp, d);
        // Handlers are compared, so releasing over another child of the pressed object still
        // clicks. The Ref is read again because OnPointerUp may have destroyed the object.
        // Dragging does not cancel the click: the order is up, click, end drag.
        if (pressed && FindHandler(hit.object) == pressed && s.pressHandler.Get()) {
            d.clickCount = 1;
            Send(pressed, &Behaviour::OnPointerClick, d);
            d.clickCount = 0;
        }
        if (d.dragging) Send(s.pressHandler.Get(), &Behaviour::OnEndDrag, d);
        if (e.pointerId >= 0) {
            UpdateHover(s, nullptr);  // a finger leaves the screen
        } else {
            UpdateHover(s, hit.object);
        }
    }
    // Taken before the press is cleared below, so on an up the listeners still see whether it
    // ended a drag and which object was pressed.
    const PointerEventData snapshot = d;
    for (auto& [id, l] : std::vector(listeners_)) l(e, snapshot);
    if (e.kind == Kind::PointerUp) {
        d.dragging = false;
        d.pointerPress = nullptr;
        s.pressHandler = nullptr;
    }
}

}  // namespace tw
