/*
 * Turns pointer presses into an on/off toggle and raises clickEvent with the new state. The shown
 * sprite doubles as the pressed flag, linking Press, which sets it, and Release, which puts the
 * other picture back.
 */
#include "game/mechanisms/ButtonBase.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "game/services/SoundManager.h"

namespace tw {

void ButtonBase::OnPointerDown(const PointerEventData&) {
    Press();
}
void ButtonBase::OnPointerUp(const PointerEventData&) {
    Release();
}

void ButtonBase::Press() {
    if (SpriteRenderer* display = button.Get()) {
        // Already pressed: until Release restores the picture, further presses neither toggle nor
        // raise the event.
        if (display->sprite == buttonClickDown) return;
        display->sprite = buttonClickDown;
    }
    isOn = !isOn;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Button_red_on_Off, 1, false);
    clickEvent.Invoke(isOn);
}

void ButtonBase::Release() {
    // Leaving the pressed picture in place is what makes Press refuse from now on.
    if (isOneClick) return;
    if (SpriteRenderer* display = button.Get()) display->sprite = buttonClickUp;
}

void ButtonBase::Reflect(TypeInfo<ButtonBase>& t) {
    t.Field("button", &ButtonBase::button)
        .Field("buttonClickDown", &ButtonBase::buttonClickDown)
        .Field("buttonClickUp", &ButtonBase::buttonClickUp)
        .Field("isOneClick", &ButtonBase::isOneClick)
        .Field("isOn", &ButtonBase::isOn)
        .Field("clickEvent", &ButtonBase::clickEvent)
        .Op("Press", &ButtonBase::Press)
        .Op("Release", &ButtonBase::Release);
}

REGISTER_COMPONENT(ButtonBase);

}  // namespace tw
