#include "game/core/EventDispatcher.h"

#include <memory>

#include "engine/core/Log.h"

namespace tw {
namespace {
// The bus made on demand. Once scene objects exist this becomes a persistent object named
// "EventDispatcher" carrying the bus.
std::unique_ptr<EventDispatcher>& OnDemandBus() {
    static std::unique_ptr<EventDispatcher> bus;
    return bus;
}

EventDispatcher& Bus() {
    if (!EventDispatcher::Instance) {
        auto& bus = OnDemandBus();
        bus = std::make_unique<EventDispatcher>();
        bus->Awake();
    }
    return *EventDispatcher::Instance;
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    // A destroyed bus must read as gone, never dangle.
    if (Instance == this) Instance = nullptr;
}

bool EventDispatcher::Awake() {
    if (Instance && Instance != this) return false;
    Instance = this;
    Log::Info("Awake EventDispatcher");
    return true;
}

void EventDispatcher::OnDestroy() {
    if (Instance == this) _listeners.clear();
}

void EventDispatcher::AddListener(EventID eventID, EventListener listener) {
    _listeners[eventID].push_back(std::move(listener));
}

void EventDispatcher::PostEvent(EventID eventID, const std::any& param) {
    auto it = _listeners.find(eventID);
    if (it == _listeners.end() || it->second.empty()) return;
    // A listener may add, remove or post; this post keeps to the list as it was.
    const std::vector<EventListener> snapshot = it->second;
    const std::any boxed = param.has_value() ? param : std::any(eventID);
    for (const EventListener& l : snapshot)
        if (l.Callback) l.Callback(boxed);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventListener& listener) {
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) return;
    auto& list = it->second;
    for (auto r = list.rbegin(); r != list.rend(); ++r) {
        if (r->SameAs(listener)) {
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
    if (EventDispatcher::Instance) EventDispatcher::Instance->RemoveListener(eventID, listener);
}

void EventDispatcherExtension::ClearAllListener() {
    if (EventDispatcher::Instance) EventDispatcher::Instance->ClearAllListener();
}

void EventDispatcherExtension::DestroyBus() {
    auto& bus = OnDemandBus();
    if (!bus) return;
    bus->OnDestroy();
    bus.reset();
}

}  // namespace tw
