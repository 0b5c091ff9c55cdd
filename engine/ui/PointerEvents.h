#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

template <class T>
class TypeInfo;

// Pointer notifications of an interface object wired in content: put it on an object with a graphic
// that takes taps and list listeners for the events wanted. Behaviours written in code get the same
// callbacks directly (HandlesPointer, OnPointerDown, ...).
class PointerEvents : public Behaviour {
public:
    WiredEvent<> PointerDown, PointerUp, PointerEnter, PointerExit, PointerClick;
    WiredEvent<> BeginDrag, Drag, EndDrag;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { PointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { PointerUp.Invoke(); }
    void OnPointerEnter(const PointerEventData&) override { PointerEnter.Invoke(); }
    void OnPointerExit(const PointerEventData&) override { PointerExit.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { PointerClick.Invoke(); }
    void OnBeginDrag(const PointerEventData&) override { BeginDrag.Invoke(); }
    void OnDrag(const PointerEventData&) override { Drag.Invoke(); }
    void OnEndDrag(const PointerEventData&) override { EndDrag.Invoke(); }

    static void Reflect(TypeInfo<PointerEvents>& t);
};

}  // namespace tw
