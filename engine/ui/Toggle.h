#pragma once
#include "engine/core/Object.h"
#include "engine/reflect/WiredEvent.h"
#include "engine/ui/Selectable.h"

namespace tw {

template <class T>
class TypeInfo;
class Graphic;

// An on/off control: each tap flips isOn, shows the on graphic (a tick, a lit lamp) while on and the
// off graphic while off, and raises onValueChanged with the new value.
class Toggle : public Selectable {
public:
    bool isOn = false;
    Ref<Graphic> graphic;     // shown while on
    Ref<Graphic> offGraphic;  // shown while off (may be empty)
    WiredEvent<bool> onValueChanged;

    void SetIsOn(bool value);
    // Changes the state and its look without raising onValueChanged.
    void SetIsOnWithoutNotify(bool value);
    void Flip() { SetIsOn(!isOn); }

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;

    static void Reflect(TypeInfo<Toggle>& t);

private:
    void ShowState();
};

}  // namespace tw
