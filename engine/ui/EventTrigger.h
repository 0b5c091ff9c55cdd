#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/PointerEventData.h"

namespace tw {

// Pointer callbacks added from code to an object that has no behaviour of its own for them: an
// interface graphic that another component drives.
class EventTrigger : public Behaviour {
public:
    using Handler = std::function<void(const PointerEventData&)>;
    std::vector<Handler> pointerDown, drag, pointerUp;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override { Raise(pointerDown, e); }
    void OnDrag(const PointerEventData& e) override { Raise(drag, e); }
    void OnPointerUp(const PointerEventData& e) override { Raise(pointerUp, e); }

private:
    static void Raise(const std::vector<Handler>& list, const PointerEventData& e) {
        auto copy = list;  // a handler may add more
        for (auto& h : copy)
            if (h) h(e);
    }
};

}  // namespace tw
