/*
 * Moves a platform between two heights on switch requests and carries the hero on it. OnSwitchDone
 * replaces the running tween with one from the platform's present height, and that tween also
 * turns the gear and silences the motor on arrival. The trigger callbacks work separately: a hero
 * stepping on is either attached as a rider or, with an obstacle below, stops the travel through
 * Halt.
 */
#include "game/mechanisms/Elevator.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/mechanisms/Riding.h"

namespace tw {

void Elevator::Awake() {
    audioSource = GetComponent<AudioSource>();
    if (icon) iconCollider = icon->GetComponent<BoxCollider2D>();
}

void Elevator::OnSwitchDone(bool isOn) {
    // The state starts as off, so unless lastChange is set otherwise a first request for off does
    // nothing.
    if (isOn == lastChange) return;
    lastChange = isOn;
    if (AudioSource* sound = audioSource.Get()) {
        sound->Stop();
        sound->loop = true;
        sound->Play();
    }
    moveTweener.Kill();
    if (!icon) return;
    Transform* platform = icon->transform();
    const float span = positionOn - positionOff;
    const float y = platform->localPosition().y;
    // The share of the way already covered, measured from the off end, also when on lies below
    // off. With equal heights the division is avoided and the platform counts as already there,
    // which makes the time below zero.
    iconMovePercent = span == 0 ? (isOn ? 1.0f : 0.0f) : std::clamp((y - positionOff) / span, 0.0f, 1.0f);
    // Only the remaining way is timed, so the speed stays the same after a reversal. With off at
    // 0, on at 4 and the platform at 1, the share is 0.25: going on takes 1.8 * 0.75 = 1.35 s,
    // going off 0.45 s.
    const float time = isOn ? actionTime * (1 - iconMovePercent) : actionTime * iconMovePercent;
    // Clockwise on the way on, back the other way on the way off.
    const float gearStep = isOn ? -speedGearAngle : speedGearAngle;
    Ref<GameObject> gear = iconGearn;
    Ref<AudioSource> sound = audioSource;
    moveTweener = Tweens::MoveLocalY(platform, isOn ? positionOn : positionOff, time)
                      ->SetEase(Ease::Linear)
                      ->OnUpdate([gear, gearStep] {
                          if (!gear) return;
                          Transform* g = gear->transform();
                          Vector3 euler = g->localEulerAngles();
                          // A fixed step per tween update, not scaled by elapsed time, so the
                          // gear's speed follows the update rate.
                          euler.z += gearStep;
                          g->SetLocalEulerAngles(euler);
                      })
                      ->OnComplete([sound] {
                          if (sound) sound->Stop();
                      });
}

bool Elevator::ObstacleUnder() const {
    const BoxCollider2D* box = iconCollider.Get();
    if (!box || !icon) return false;
    uint32_t mask = 0;
    for (const std::string& name : layerHitCast)
        if (int layer = Layers::NameToLayer(name); layer >= 0) mask |= 1u << layer;
    if (mask == 0) return false;
    const Vector3 at = icon->transform()->position();
    // The cast has no length, so it is an overlap test of the platform's own box lowered by 0.1
    // units. The platform's own layer should therefore not be listed.
    const Vector2 centre{at.x + box->offset().x, at.y + box->offset().y - 0.1f};
    return static_cast<bool>(Physics2D::BoxCast(centre, box->size(), 0, Vector2{0, -1}, 0, LayerMask(mask)));
}

void Elevator::Halt() {
    moveTweener.Kill();
    // The motor sound loops, so it has to be stopped here when the travel is cut short.
    if (AudioSource* sound = audioSource.Get()) sound->Stop();
}

void Elevator::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !icon || other->gameObject()->tag() != GameConfig::Hero) return;
    if (ObstacleUnder()) {
        Halt();
        return;
    }
    if (!NonTriggerHero) CarryRider(other, icon->transform());
}

void Elevator::OnTriggerExit2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Hero) return;
    ReleaseRider(other);
}

void Elevator::Reflect(TypeInfo<Elevator>& t) {
    t.Field("icon", &Elevator::icon)
        .Field("iconGearn", &Elevator::iconGearn)
        .Field("positionOn", &Elevator::positionOn)
        .Field("positionOff", &Elevator::positionOff)
        .Field("actionTime", &Elevator::actionTime)
        .Field("speedGearAngle", &Elevator::speedGearAngle)
        .Field("layerHitCast", &Elevator::layerHitCast)
        .Field("lastChange", &Elevator::lastChange)
        .Field("iconMovePercent", &Elevator::iconMovePercent)
        .Field("NonTriggerHero", &Elevator::NonTriggerHero)
        .Op("OnSwitchDone", &Elevator::OnSwitchDone);
}

REGISTER_COMPONENT(Elevator);

}  // namespace tw
