/*
 * Carries the hero along a fixed run and throws it out at the end. The trigger marks the ride as
 * begun, locks the hero, fastens it to the seat and starts MoveCart. That sequence is timed by
 * waits, not by tween callbacks, so its waits and tween lengths have to be changed together. Its
 * last steps undo the boarding: the hero is detached, unlocked, stood upright and pushed.
 */
#include "game/machines/Carts.h"

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/TankChain.h"
#include "game/services/SoundManager.h"

namespace tw {

namespace {
constexpr float kTipSeconds = 0.5f;
constexpr float kTipSettle = 0.2f;
constexpr float kStandUpSeconds = 0.3f;
const Vector2 kThrow{1, 0.2f};

void Play(AudioClipPtr SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*clip);
}
}  // namespace

void CartLv25::Awake() {
    if (!body) body = GetComponent<Rigidbody2D>();
    audioSource = GetComponent<AudioSource>();
}

void CartLv25::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Hero || carrying_) return;
    HeroController* hero = HeroController::Instance;
    if (!hero || hero->IsDie()) return;
    // The hero's body and its trigger both touch: one ride.
    carrying_ = true;
    hero->LockMoveAnimIdle();
    claw::Hold(hero->gameObject(), Cart);
    StartSequence(MoveCart());
}

Sequence CartLv25::MoveCart() {
    claw::MotorOn(audioSource);
    if (TankChain* chain = tankChain.Get()) chain->TankChainRunBool(false);
    barTween.Kill();
    barTween = Tweens::MoveLocalX(transform(), PossMoveX, RunSeconds)->SetEase(Ease::Linear);
    // -720 is two whole turns. FastBeyond360 keeps them, where a shortest-way rotation would see
    // no difference from 0.
    for (const Ref<GameObject>& wheel : {CartWheel1, CartWheel2})
        if (wheel)
            Tweens::LocalRotate(wheel->transform(), {0, 0, -720}, WheelSeconds, RotateMode::FastBeyond360)
                ->SetEase(Ease::Linear);
    // As long as the run's tween, so the motor stops and the thud sounds as the cart arrives.
    co_await Wait(RunSeconds);
    claw::MotorOff(audioSource);
    Play(&SoundManager::thud);
    Tweens::LocalRotate(transform(), {0, 0, TipAngle}, kTipSeconds)->SetEase(Ease::OutBounce);
    // Shorter than the tip itself: the hero is let go 0.2 s into a turn of 0.5 s.
    co_await Wait(kTipSettle);
    Play(&SoundManager::stone_put);
    HeroController* hero = HeroController::Instance;
    // Looked up afresh, because the hero may have gone during the waits.
    if (!hero) co_return;
    claw::Drop(hero->gameObject());
    hero->UnLockMove();
    // Done after the drop, so that a local rotation of 0 means upright in the scene and not in
    // line with the tipped cart.
    Tweens::LocalRotate(hero->transform(), {0, 0, 0}, kStandUpSeconds);
    hero->AddForce(kThrow);
}

void CartLv25::Reflect(TypeInfo<CartLv25>& t) {
    t.Field("body", &CartLv25::body)
        .Field("Cart", &CartLv25::Cart)
        .Field("PossMoveX", &CartLv25::PossMoveX)
        .Field("tankChain", &CartLv25::tankChain)
        .Field("CartWheel1", &CartLv25::CartWheel1)
        .Field("CartWheel2", &CartLv25::CartWheel2)
        .Op("MoveCart", &CartLv25::MoveCart);
}

REGISTER_COMPONENT(CartLv25);

}  // namespace tw
