/*
 * Delivers events synchronously to registered callbacks through one bus object that outlives scene
 * changes. The static front-door calls work on Instance: posting and adding create the bus when
 * there is none, while removing, clearing and destroying then do nothing. Awake sets Instance, and
 * both OnDestroy and the destructor clear it, so after a bus is gone the next post or add builds a
 * fresh one with no listeners.
 */
#include "game/core/EventDispatcher.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {
namespace {
// Made on demand as a persistent object named "EventDispatcher"; its Awake runs inside AddComponent,
// so Instance is set before the pending post or add goes on.
EventDispatcher& Bus() {
    if (!EventDispatcher::Instance) GameObject::Create("EventDispatcher")->AddComponent<EventDispatcher>();
    return *EventDispatcher::Instance;
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    // A destroyed bus must read as gone, never dangle.
    if (Instance == this) Instance = nullptr;
}

void EventDispatcher::Awake() {
    if (Instance && Instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    Engine::Get().DontDestroyOnLoad(gameObject());
    Instance = this;
    Log::Info("Awake EventDispatcher");
}

void EventDispatcher::OnDestroy() {
    // A duplicate turned away by Awake also comes through here; without this check its end would
    // cut off the live bus.
    if (Instance != this) return;
    _listeners.clear();
    Instance = nullptr;
}

void EventDispatcher::AddListener(EventID eventID, EventListener listener) {
    // The entry is made on first use and stays when its last listener is removed, so HasEntry can
    // be true while ListenerCount is 0.
    _listeners[eventID].push_back(std::move(listener));
}

void EventDispatcher::PostEvent(EventID eventID, const std::any& param) {
    auto it = _listeners.find(eventID);
    if (it == _listeners.end() || it->second.empty()) return;
    // A listener may add, remove or post; this post keeps to the list as it was.
    const std::vector<EventListener> snapshot = it->second;
    // Callbacks therefore get a non-empty value, but its type depends on the poster: an EventID
    // when nothing was given, otherwise whatever was passed.
    const std::any boxed = param.has_value() ? param : std::any(eventID);
    for (const EventListener& l : snapshot)
        if (l.Callback) l.Callback(boxed);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventListener& listener) {
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) return;
    auto& list = it->second;
    // Searching from the back means that, of two equal registrations, the earlier keeps its place
    // in the call order.
    for (auto r = list.rbegin(); r != list.rend(); ++r) {
        if (r->SameAs(listener)) {
            // A reverse iterator's base() lies one past its element, so the next one's base() is
            // the element itself. Erasing invalidates r, hence the immediate return.
            list.erase(std::next(r).base());
            return;
        }
    }
}

void EventDispatcher::ClearAllListener() {
    _listeners.clear();
}

size_t EventDispatcher::ListenerCount(EventID eventID) const {
    auto it = _listeners.find(eventID);
    return it == _listeners.end() ? 0 : it->second.size();
}

void EventDispatcherExtension::PostEvent(EventID eventID, const std::any& param) {
    Bus().PostEvent(eventID, param);
}

void EventDispatcherExtension::AddListener(EventID eventID, EventListener listener) {
    Bus().AddListener(eventID, std::move(listener));
}

void EventDispatcherExtension::RemoveListener(EventID eventID, const EventListener& listener) {
    // Bypasses Bus(), so an owner that unregisters during shutdown doesn't bring a new bus to
    // life.
    if (EventDispatcher::Instance) EventDispatcher::Instance->RemoveListener(eventID, listener);
}

void EventDispatcherExtension::ClearAllListener() {
    if (EventDispatcher::Instance) EventDispatcher::Instance->ClearAllListener();
}

void EventDispatcherExtension::DestroyBus() {
    if (EventDispatcher::Instance) Engine::Get().DestroyImmediate(EventDispatcher::Instance->gameObject());
}

REGISTER_COMPONENT(EventDispatcher);

}  // namespace tw
