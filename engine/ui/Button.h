#pragma once
#include "engine/reflect/WiredEvent.h"
#include "engine/ui/Selectable.h"

namespace tw {

template <class T>
class TypeInfo;

// A control that raises onClick when a finger presses and lets go on it while it is interactable.
// Listeners come from content (wired) and from code (onClick.AddListener).
class Button : public Selectable {
public:
    WiredEvent<> onClick;

    // Raises onClick as a tap would (when interactable); wired events and tests use it.
    void Press();

    void OnPointerClick(const PointerEventData& e) override;

    static void Reflect(TypeInfo<Button>& t);
};

}  // namespace tw
