/*
 * Moves platforms and bars by tween or by direct placement, and ties the hero to them through
 * trigger contacts. A new tween first kills the one before it, so two never drive the same part.
 * Hero contacts are resolved by HeroOf, which goes from the touching collider to the rider that
 * carries the controller; the trigger blocks then push that rider or attach it to the bar.
 */
#include "game/props/Blocks.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/Riding.h"

namespace tw {
namespace {

// The tag is checked on the collider but the controller is sought on its rider, so a tagged
// collider whose rider has no HeroController gives null.
HeroController* HeroOf(Collider2D* other) {
    if (!other || !other->CompareTag(std::string(GameConfig::Hero))) return nullptr;
    GameObject* rider = RiderOf(other);
    return rider->GetComponent<HeroController>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TriBlockLv10

void TriBlockLv10::ChangeAngleDone(bool t) {
    tweenAngle.Kill();
    if (!Elevator) return;
    // The swing takes the full timeMove from wherever the platform is. Called back halfway between
    // 0 and 90 degrees, it covers the remaining 45 in the same time, at half the speed.
    tweenAngle = Tweens::LocalRotate(Elevator->transform(), {0, 0, t ? Angle1 : Angle2}, timeMove)
                     ->SetEase(Ease::Linear);
}

void TriBlockLv10::Reflect(TypeInfo<TriBlockLv10>& t) {
    t.Field("Angle1", &TriBlockLv10::Angle1)
        .Field("Angle2", &TriBlockLv10::Angle2)
        .Field("timeMove", &TriBlockLv10::timeMove)
        .Field("Elevator", &TriBlockLv10::Elevator)
        .Op("ChangeAngleDone", &TriBlockLv10::ChangeAngleDone);
}

// ---------------------------------------------------------------------------------------------
// TriBlockLv29

void TriBlockLv29::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    if (HeroOf(other)) {
        haveHero = true;
        hero_ = RiderOf(other);
        return;
    }
    // Order matters: the ball pushes only a hero who is already inside, and a hero entering after
    // the ball gets no push.
    if (!other->CompareTag(std::string(GameConfig::RockBall)) || !haveHero || !hero_) return;
    if (HeroController* hero = hero_->GetComponent<HeroController>()) hero->AddForceFrictionAnimOff(AdForceHero);
}

void TriBlockLv29::OnTriggerExit2D(Collider2D* other) {
    if (!HeroOf(other)) return;
    haveHero = false;
    hero_ = nullptr;
}

void TriBlockLv29::Reflect(TypeInfo<TriBlockLv29>& t) {
    t.Field("AdForceHero", &TriBlockLv29::AdForceHero).Field("haveHero", &TriBlockLv29::haveHero);
}

// ---------------------------------------------------------------------------------------------
// Box_control_TrapLv30

void Box_control_TrapLv30::Awake() {
    // Place rewrites one axis of this stored position, so the other keeps the value read here.
    if (Bar) possBar = Bar->transform()->localPosition();
    audioSource = GetComponent<AudioSource>();
    // Last on purpose: the call plays audioSource and starts moving the bar, so the sound must be
    // found and the resting position read before it.
    if (_playAwake) ChangInOutBool(true);
}

void Box_control_TrapLv30::ChangInOutBool(bool t) {
    Move(t, false, true);
}
void Box_control_TrapLv30::ChangInOutBool_TransY(bool t) {
    Move(t, true, false);
}

// True heads for PossIn and false for PossOut, each in a full MoveTime from wherever the bar is.
void Box_control_TrapLv30::Move(bool t, bool alongY, bool withSound) {
    Ref<AudioSource> sound = audioSource;
    if (withSound && sound) sound->Play();
    barTween.Kill();
    if (!Bar) return;
    Transform* bar = Bar->transform();
    const float target = t ? PossIn : PossOut;
    Tween* tween = alongY ? Tweens::MoveLocalY(bar, target, MoveTime) : Tweens::MoveLocalX(bar, target, MoveTime);
    // This raw pointer leads into the component itself, so the update callback must find owner
    // alive before using it.
    TweenHandle* self = &barTween;
    Ref<Box_control_TrapLv30> owner(this);
    barTween = tween->SetEase(Ease::Linear)
                   ->OnUpdate([owner, self, sound] {
                       // The bar stops where it is once the hero is dead.
                       const HeroController* hero = HeroController::Instance;
                       if (!owner || !hero || !hero->IsDie()) return;
                       self->Kill();
                       if (sound) sound->Stop();
                   })
                   ->OnComplete([sound] {
                       if (sound) sound->Stop();
                   });
}

void Box_control_TrapLv30::Place(float t, bool alongY) {
    const float at = PossIn + std::clamp(t, 0.0f, 1.0f) * (PossOut - PossIn);
    (alongY ? possBar.y : possBar.x) = at;
    if (Bar) Bar->transform()->SetLocalPosition(possBar);
}

void Box_control_TrapLv30::ChangInOutFloat(float t) {
    Place(t, false);
}
void Box_control_TrapLv30::ChangInOutFloat_TransY(float t) {
    Place(t, true);
}

void Box_control_TrapLv30::OnTriggerEnter2D(Collider2D* other) {
    if (NonTriggerHero || !Bar) return;
    HeroController* hero = HeroOf(other);
    // A locked hero is not picked up, so the bar does not move one that something else is holding.
    if (hero && !hero->IsLock) CarryRider(other, Bar->transform());
}

// Neither NonTriggerHero nor the hero's lock is tested here, so a hero locked while riding is
// still released on leaving.
void Box_control_TrapLv30::OnTriggerExit2D(Collider2D* other) {
    // A hero stepping off is let go, or the bar would drag it through the air.
    if (Bar && HeroOf(other)) ReleaseRider(other, Bar->transform());
}

void Box_control_TrapLv30::Reflect(TypeInfo<Box_control_TrapLv30>& t) {
    t.Field("PossIn", &Box_control_TrapLv30::PossIn)
        .Field("PossOut", &Box_control_TrapLv30::PossOut)
        .Field("Bar", &Box_control_TrapLv30::Bar)
        .Field("MoveTime", &Box_control_TrapLv30::MoveTime)
        .Field("_playAwake", &Box_control_TrapLv30::_playAwake)
        .Field("NonTriggerHero", &Box_control_TrapLv30::NonTriggerHero)
        .Op("ChangInOutBool", &Box_control_TrapLv30::ChangInOutBool)
        .Op("ChangInOutBool_TransY", &Box_control_TrapLv30::ChangInOutBool_TransY)
        .Op("ChangInOutFloat", &Box_control_TrapLv30::ChangInOutFloat)
        .Op("ChangInOutFloat_TransY", &Box_control_TrapLv30::ChangInOutFloat_TransY);
}

REGISTER_COMPONENT(TriBlockLv10);
REGISTER_COMPONENT(TriBlockLv29);
REGISTER_COMPONENT(Box_control_TrapLv30);

}  // namespace tw
