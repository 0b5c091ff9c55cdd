/*
 * Keeps a toggle's graphics and listeners in step with isOn. Clicks and Flip go through SetIsOn,
 * which drops an unchanged value and otherwise updates state and look before raising the event, so
 * listeners already find the new state in place.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Graphic.h"

namespace tw {

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
    if (Graphic* g = offGraphic.Get()) g->SetEnabled(!isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    (void)e;
    if (clickCancelled() || !IsInteractable()) return;
    Flip();
}

// isOn is a public, reflected field that can be written without ShowState running, so the graphics
// are matched to it here.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

void Toggle::Reflect(TypeInfo<Toggle>& t) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("offGraphic", &Toggle::offGraphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Op("SetIsOn", &Toggle::SetIsOn)
        .Op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Op("Flip", &Toggle::Flip);
}

REGISTER_COMPONENT(Toggle);

}  // namespace tw
