/*
 * Drives a two-state switch whose state flips at the press while its knob and fill follow by
 * tween. Press gives both tweens one shared duration, and listeners hear of the state when the
 * knob arrives; OnEnable instead puts both in place at once. The three registered types share all
 * this and differ in axis and in whether enabling may stay silent.
 */
#include "game/mechanisms/ButtonSwitch.h"

#include <algorithm>

#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void SlideSwitch::OnEnable() {
    // A tween left from before would pull the knob or fill away from the place set below.
    iconMoveTweener.Kill();
    iconMoveTweenerSprMask.Kill();
    const float at = isActive ? positionOn : positionOff;
    if (icon) {
        Vector3 p = icon->transform()->localPosition();
        (alongY_ ? p.y : p.x) = at;
        icon->transform()->SetLocalPosition(p);
    }
    if (sprMask) {
        Vector3 s = sprMask->transform()->localScale();
        (alongY_ ? s.y : s.x) = isActive ? 1.0f : 0.0f;
        sprMask->transform()->SetLocalScale(s);
    }
    // BoxSwitch sets alwaysOnEnable_, which overrides NonPlayAwake, so its Reflect does not offer
    // that field.
    if (alwaysOnEnable_ || !NonPlayAwake) SwitchButtonDone.Invoke(isActive);
}

void SlideSwitch::OnPointerDown(const PointerEventData&) {
    Press();
}

void SlideSwitch::Press() {
    isActive = !isActive;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->ButtonroundOnoff, 1, false);

    float percent = 0;
    if (icon && positionOn != positionOff) {
        Vector3 p = icon->transform()->localPosition();
        percent = std::clamp(((alongY_ ? p.y : p.x) - positionOff) / (positionOn - positionOff), 0.0f, 1.0f);
    }
    iconMovePercent = percent;
    // With positionOff -1, positionOn 1 and the knob at 0.5, percent is (0.5 + 1) / 2 = 0.75.
    // Turning on then takes a quarter of moveTime and turning off three quarters, so the knob's
    // speed is the same from any place.
    const float duration = isActive ? moveTime * (1 - percent) : moveTime * percent;

    iconMoveTweener.Kill();
    if (icon) {
        Transform* knob = icon->transform();
        const float to = isActive ? positionOn : positionOff;
        Tween* move =
            alongY_ ? Tweens::MoveLocalY(knob, to, duration) : Tweens::MoveLocalX(knob, to, duration);
        // isActive is read on arrival, not captured at the press.
        iconMoveTweener = move->SetEase(Ease::Linear)->OnComplete([this, self = Ref<SlideSwitch>(this)] {
            if (self) SwitchButtonDone.Invoke(isActive);
        });
    } else {
        SwitchButtonDone.Invoke(isActive);  // nothing to wait for
    }

    iconMoveTweenerSprMask.Kill();
    if (sprMask) {
        Transform* fill = sprMask->transform();
        const float to = isActive ? 1.0f : 0.0f;
        Tween* scale = alongY_ ? Tweens::ScaleY(fill, to, duration) : Tweens::ScaleX(fill, to, duration);
        iconMoveTweenerSprMask = scale->SetEase(Ease::Linear);
    }
}

// Defined here and not in the header, so a new switch type needs its Reflect in this file for the
// template to be instantiated.
template <class T>
void SlideSwitch::ReflectFields(TypeInfo<T>& t, bool withNonPlayAwake) {
    t.Field("icon", &T::icon)
        .Field("sprMask", &T::sprMask)
        .Field("positionOn", &T::positionOn)
        .Field("positionOff", &T::positionOff)
        .Field("moveTime", &T::moveTime)
        .Field("isActive", &T::isActive);
    if (withNonPlayAwake) t.Field("NonPlayAwake", &T::NonPlayAwake);
    t.Field("SwitchButtonDone", &T::SwitchButtonDone).Op("Press", &T::Press);
}

void ButtonSwitch::Reflect(TypeInfo<ButtonSwitch>& t) {
    ReflectFields(t, true);
}
void ButtonSwitchY::Reflect(TypeInfo<ButtonSwitchY>& t) {
    ReflectFields(t, true);
}
void BoxSwitch::Reflect(TypeInfo<BoxSwitch>& t) {
    ReflectFields(t, false);
}

REGISTER_COMPONENT(ButtonSwitch);
REGISTER_COMPONENT(ButtonSwitchY);
REGISTER_COMPONENT(BoxSwitch);

}  // namespace tw
