/*
 * Shrinks or grows a target while it is pressed, moving between _scaleValue[0] at rest and
 * _scaleValue[1] when down. The pointer handlers keep _isDown and pass the wanted scale to
 * ScaleTo, which owns the single running tween.
 */
#include "game/services/ButtonScale.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void ButtonScale::Awake() {
    if (!_tfTarget) _tfTarget = transform();
    const float normal = _scaleValue[0];
    _tfTarget->SetLocalScale({normal, normal, _tfTarget->localScale().z});
}

void ButtonScale::OnDestroy() {
    _tween.Kill();
}

void ButtonScale::ScaleTo(float value) {
    Transform* target = _tfTarget.Get();
    if (!target) return;
    // The old tween is stopped first, so two never pull at the same scale.
    _tween.Kill();
    const float distance = std::fabs(value - target->localScale().x);
    // Speed is scale units per second: 1.0 to 0.9 at speed 2 takes 0.05 seconds. A speed of 0 or
    // less gives duration 0.
    const float duration = _scaleSpeed > 0 ? distance / _scaleSpeed : 0;
    // Interface motion: runs while a level is paused.
    _tween = Tweens::Scale(target, value, duration)->SetUpdate(true);
}

void ButtonScale::OnPointerDown(const PointerEventData&) {
    _isDown = true;
    ScaleTo(_scaleValue[1]);
}

void ButtonScale::OnPointerUp(const PointerEventData&) {
    _isDown = false;
    ScaleTo(_scaleValue[0]);
}

void ButtonScale::OnPointerEnter(const PointerEventData&) {
    if (_isDown) ScaleTo(_scaleValue[1]);
}

void ButtonScale::OnPointerExit(const PointerEventData&) {
    // _isDown stays set, so sliding back in presses the button again.
    if (_isDown) ScaleTo(_scaleValue[0]);
}

void ButtonScale::Reflect(TypeInfo<ButtonScale>& t) {
    t.Field("_tfTarget", &ButtonScale::_tfTarget)
        .Field("_scaleValue", &ButtonScale::_scaleValue)
        .Field("_scaleSpeed", &ButtonScale::_scaleSpeed)
        .Field("_playSound", &ButtonScale::_playSound);
}
REGISTER_COMPONENT(ButtonScale);

}  // namespace tw
