#pragma once
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/EventID.h"

namespace tw {

// Which of its owner's handlers a listener is. Two keys made from the same member function compare
// equal, so an owner can remove what it added without keeping anything.
class HandlerKey {
public:
    HandlerKey() = default;

    template <class M>
    requires std::is_member_function_pointer_v<M>
    static HandlerKey Of(M member) {
        static_assert(sizeof(M) <= sizeof(bytes_), "member function pointer larger than expected");
        HandlerKey k;
        k.type_ = &typeid(M);
        std::memcpy(k.bytes_.data(), &member, sizeof(M));
        return k;
    }
    // For handlers that are not member functions: any address that stands for the handler.
    static HandlerKey Tag(const void* tag) {
        HandlerKey k;
        k.type_ = &typeid(const void*);
        std::memcpy(k.bytes_.data(), &tag, sizeof tag);
        return k;
    }

    bool operator==(const HandlerKey& o) const {
        if (type_ != o.type_ && (!type_ || !o.type_ || *type_ != *o.type_)) return false;
        return bytes_ == o.bytes_;
    }

private:
    const std::type_info* type_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> bytes_{};
};

// A callback on the bus. Its identity is (Owner, Handler): the callback itself is not compared.
struct EventListener {
    const void* Owner = nullptr;  // the listening object: owners pass `this`
    HandlerKey Handler;
    std::function<void(const std::any&)> Callback;

    bool SameAs(const EventListener& o) const { return Owner == o.Owner && Handler == o.Handler; }

    // The usual form, a member function of the owner taking the parameter or nothing:
    //   EventDispatcherExtension::AddListener(EventID::Coin_Change, EventListener::Of(this, &Home::OnCoin));
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    static EventListener Of(C* owner, M handler) {
        EventListener l;
        l.Owner = owner;
        l.Handler = HandlerKey::Of(handler);
        l.Callback = [owner, handler](const std::any& param) {
            if constexpr (std::is_invocable_v<M, C*, const std::any&>)
                std::invoke(handler, owner, param);
            else
                std::invoke(handler, owner);
        };
        return l;
    }
};

// The game's bus: for each event an ordered list of listeners, called synchronously on a post. A scene
// component kept across scene changes; at most one is live, reached through Instance.
class EventDispatcher : public Behaviour {
public:
    static inline EventDispatcher* Instance = nullptr;  // the live bus, or null before the first one

    ~EventDispatcher() override;

    // Creation step: becomes the live bus and survives scene changes, or, when there is one already,
    // destroys its own object and leaves the live bus alone.
    void Awake() override;
    // The live bus forgets its listeners when it is destroyed.
    void OnDestroy() override;

    // Appends; adding the same listener twice makes it run twice per post.
    void AddListener(EventID eventID, EventListener listener);
    // Calls the listeners registered when the post starts, in order, with param (or, when param is
    // empty, the EventID itself). Listeners added or removed meanwhile count from the next post. An
    // exception from a listener ends the post and goes to the poster.
    void PostEvent(EventID eventID, const std::any& param = {});
    // Removes the last registration with the same owner and handler, if there is one.
    void RemoveListener(EventID eventID, const EventListener& listener);
    void ClearAllListener();

    bool HasEntry(EventID eventID) const { return _listeners.contains(eventID); }
    size_t ListenerCount(EventID eventID) const;

private:
    std::unordered_map<EventID, std::vector<EventListener>> _listeners;
};

// The front door the game uses: posting or adding makes the bus on first use; removing and clearing
// never do.
class EventDispatcherExtension {
public:
    static void PostEvent(EventID eventID, const std::any& param = {});
    static void AddListener(EventID eventID, EventListener listener);
    static void RemoveListener(EventID eventID, const EventListener& listener);
    static void ClearAllListener();

    // Ends the live bus at once (shutdown, tests); the next post or add makes a new one.
    static void DestroyBus();
};

}  // namespace tw
