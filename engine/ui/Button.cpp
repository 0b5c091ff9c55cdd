/*
 * Turns clicks into onClick through Press, whose active and interactable check therefore also
 * guards calls from code; only clicks can be cancelled.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& e) {
    (void)e;
    if (clickCancelled()) return;
    Press();
}

void Button::Reflect(TypeInfo<Button>& t) {
    t.Base<Selectable>().Field("onClick", &Button::onClick).Op("Press", &Button::Press);
}

REGISTER_COMPONENT(Button);

}  // namespace tw
