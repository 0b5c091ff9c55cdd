/*
 * A pointer click and the named Click operation share one path, which plays the sounds, flips the
 * state and raises the event.
 */
#include "game/mechanisms/RedButtonClick.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void RedButtonClick::Awake() {
    audioSource = GetComponent<AudioSource>();
}

void RedButtonClick::OnPointerClick(const PointerEventData&) {
    Click();
}

void RedButtonClick::Click() {
    // Both flags are exposed fields, so a one-click button set up with isClick already true
    // ignores even its first click.
    if (isOneClick && isClick) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Button_red_on_Off, 1, false);
    isClick = true;
    // Flipped before the event, so listeners receive the new state: a button starting off sends
    // true first.
    isOn = !isOn;
    if (audioSource) audioSource->Play();
    clickEvent.Invoke(isOn);
}

void RedButtonClick::Reflect(TypeInfo<RedButtonClick>& t) {
    t.Field("isOneClick", &RedButtonClick::isOneClick)
        .Field("isOn", &RedButtonClick::isOn)
        .Field("isClick", &RedButtonClick::isClick)
        .Field("clickEvent", &RedButtonClick::clickEvent)
        .Op("Click", &RedButtonClick::Click);
}

REGISTER_COMPONENT(RedButtonClick);

}  // namespace tw
