/*
 * Runs the listeners set up in content, finding each one's component on its target at call time.
 */
#include "engine/reflect/WiredEvent.h"

namespace tw {

void WiredEventBase::CallPersistent(const std::vector<Value>& dynamicArgs) const {
    // Copied because a called operation may change the list.
    auto listeners = persistent_;
    for (const PersistentListener& l : listeners) {
        GameObject* go = l.target.Get();
        if (!go || go->IsDestroying() || !l.op || !l.type) continue;
        Component* c = go->GetComponent(*l.type);
        if (!c) continue;
        // A stored constant replaces the event's own arguments.
        if (l.constant) {
            l.op->call(c, {*l.constant});
        } else if (l.op->params.empty()) {
            l.op->call(c, {});
        } else {
            l.op->call(c, dynamicArgs);
        }
    }
}

}  // namespace tw
