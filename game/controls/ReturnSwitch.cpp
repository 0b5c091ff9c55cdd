/*
 * Runs a press as a chain of tweens: the knob travels out, the done event fires on arrival, and
 * the knob then returns to where Awake found it. The lit strip follows on a separate tween of the
 * same length. Subclasses supply the axis and the sound, and may override Press and BackAtStart to
 * refuse presses until the knob is home.
 */
#include "game/controls/ReturnSwitch.h"

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void ReturnSwitch::Awake() {
    // Measured before any press moves the knob, because this is the place every return goes to.
    positionStart = KnobAt();
}

float ReturnSwitch::KnobAt() const {
    if (!icon) return 0;
    const Vector3 p = icon->transform()->localPosition();
    return alongY_ ? p.y : p.x;
}

void ReturnSwitch::OnPointerDown(const PointerEventData&) {
    Press();
}

void ReturnSwitch::OnSwitchDone() {
    SwitchButtonDone.Invoke();
}

void ReturnSwitch::Press() {
    PlayPressSound();
    // Captured by the callbacks so they can tell whether the switch still exists when a tween
    // ends.
    Ref<ReturnSwitch> self(this);

    // Killing the old tween also drops its pending return, so a new press sets out from wherever
    // the knob stands.
    iconMoveTweener.Kill();
    if (icon) {
        Transform* knob = icon->transform();
        auto move = [this, knob](float to) {
            return alongY_ ? Tweens::MoveLocalY(knob, to, moveTime) : Tweens::MoveLocalX(knob, to, moveTime);
        };
        iconMoveTweener = move(positionActive)->SetEase(Ease::Linear)->OnComplete([this, self, move] {
            if (!self) return;
            OnSwitchDone();
            if (!self) return;  // a listener may have destroyed the switch
            // The return replaces the finished tween in the same handle, so a press on the way
            // back can stop it too.
            iconMoveTweener = move(positionStart)->SetEase(Ease::Linear)->OnComplete([this, self] {
                if (self) BackAtStart();
            });
        });
    } else {
        OnSwitchDone();  // nothing to wait for
        BackAtStart();
    }

    iconMoveTweenerSprMask.Kill();
    if (sprMask) {
        Transform* strip = sprMask->transform();
        auto scale = [this, strip](float to) {
            return alongY_ ? Tweens::ScaleY(strip, to, moveTime) : Tweens::ScaleX(strip, to, moveTime);
        };
        // Both legs last moveTime like the knob's, so the strip is full as the knob arrives and
        // back at 0 as it gets home.
        iconMoveTweenerSprMask = scale(1)->SetEase(Ease::Linear)->OnComplete([this, self, scale] {
            if (self) iconMoveTweenerSprMask = scale(0)->SetEase(Ease::Linear);
        });
    }
}

template <class T>
void ReturnSwitch::ReflectCommon(TypeInfo<T>& t) {
    t.Field("icon", &T::icon)
        .Field("sprMask", &T::sprMask)
        .Field("positionActive", &T::positionActive)
        .Field("moveTime", &T::moveTime)
        .Field("SwitchButtonDone", &T::SwitchButtonDone)
        .Op("Press", &T::Press)
        .Op("OnSwitchDone", &T::OnSwitchDone);
}

void ButtonSwitchLv4::Awake() {
    ReturnSwitch::Awake();
    audioSource = GetComponent<AudioSource>();
}

void ButtonSwitchLv4::PlayPressSound() {
    if (AudioSource* source = audioSource.Get()) {
        source->Stop();
        source->Play();
    }
}

void ButtonSwitchLv4::Reflect(TypeInfo<ButtonSwitchLv4>& t) {
    ReflectCommon(t);
}

void ButtonSwitchLv5::Press() {
    if (!isActive) return;
    // Cleared before the base call, because without an icon the base reaches BackAtStart at once;
    // clearing it afterwards would undo that and leave the switch refusing presses.
    isActive = false;
    ReturnSwitch::Press();
}

void ButtonSwitchLv5::PlayPressSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->ButtonroundOnoff, 1, false);
}

void ButtonSwitchLv5::Reflect(TypeInfo<ButtonSwitchLv5>& t) {
    ReflectCommon(t);
    t.Field("isActive", &ButtonSwitchLv5::isActive);
}

REGISTER_COMPONENT(ButtonSwitchLv4);
REGISTER_COMPONENT(ButtonSwitchLv5);

}  // namespace tw
