#pragma once
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace tw {

// A listener set up in content: an object, an operation of one of its components, and optionally a
// constant argument stored with it (a step number, a flag).
struct PersistentListener {
    Ref<GameObject> target;
    const TypeDesc* type = nullptr;
    const OpInfo* op = nullptr;
    std::optional<Value> constant;
    std::string targetPath, opName;  // as written, for messages and saving
};

class WiredEventBase {
public:
    std::vector<PersistentListener>& Persistent() { return persistent_; }
    const std::vector<PersistentListener>& Persistent() const { return persistent_; }

protected:
    void CallPersistent(const std::vector<Value>& dynamicArgs) const;
    std::vector<PersistentListener> persistent_;
};

// A list of listeners raised with the event's arguments, in list order: content listeners first,
// then those added from code. Listeners whose object is gone are skipped.
template <class... Args>
class WiredEvent : public WiredEventBase {
public:
    using Handler = std::function<void(Args...)>;

    void Invoke(Args... args) const {
        CallPersistent(std::vector<Value>{ToValue(args)...});
        auto listeners = code_;  // a listener may add or remove listeners
        for (auto& l : listeners)
            if (l.fn) l.fn(args...);
    }
    // Returns an id for RemoveListener.
    int AddListener(Handler fn) {
        code_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) { std::erase_if(code_, [id](const Listener& l) { return l.id == id; }); }
    void RemoveAllListeners() { code_.clear(); }
    bool HasListeners() const { return !persistent_.empty() || !code_.empty(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

    static std::vector<ArgType> Signature() { return {ArgTypeOf<Args>()...}; }

private:
    struct Listener {
        int id;
        Handler fn;
    };
    std::vector<Listener> code_;
    int nextId_ = 1;
};

}  // namespace tw
