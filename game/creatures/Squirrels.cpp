/*
 * Moves two squirrels and a bough. One squirrel tweens to its chestnut, then hides it and changes
 * animation. The other waits for a call and from then on has its horizontal velocity set on each
 * physics step; the bough has its whole velocity set the same way from the start. These two look
 * up their body in Awake, and without one their FixedUpdate does nothing.
 */
#include "game/creatures/Squirrels.h"

#include "engine/core/GameObject.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/creatures/CreatureAnim.h"
#include "game/services/SoundManager.h"

namespace tw {

void SquirrelLv272::SquirrelRun() {
    SkeletonAnimation* skeleton = CreatureAnim::Skeleton(*this, _skeletonAnimation);
    CreatureAnim::Play(skeleton, Run, true);
    // Without a chestnut the squirrel runs on the spot.
    if (!ChestNut) return;
    run_.Kill();
    Ref<SquirrelLv272> me(this);
    // The chestnut's x is read once, so moving it later doesn't change the dash. Speed is a
    // duration: 8 units at Speed 2 are covered at 4 units a second.
    run_ = Tweens::MoveX(transform(), ChestNut->position().x, Speed)->SetEase(Ease::Linear)->OnComplete([me] {
        SquirrelLv272* squirrel = me.Get();
        if (!squirrel) return;
        // Checked again on arrival, since the chestnut may have gone during the dash.
        if (squirrel->ChestNut) squirrel->ChestNut->gameObject()->SetActive(false);
        CreatureAnim::Play(squirrel->_skeletonAnimation.Get(), squirrel->Test2, true);
    });
}

void SquirrelLv272::Reflect(TypeInfo<SquirrelLv272>& t) {
    t.Field("_skeletonAnimation", &SquirrelLv272::_skeletonAnimation)
        .Field("Test2", &SquirrelLv272::Test2)
        .Field("Run", &SquirrelLv272::Run)
        .Field("ChestNut", &SquirrelLv272::ChestNut)
        .Field("Speed", &SquirrelLv272::Speed)
        .Op("SquirrelRun", &SquirrelLv272::SquirrelRun);
}

REGISTER_COMPONENT(SquirrelLv272);

// ---------------------------------------------------------------------------------------------

void SquirrelLv96::Awake() { _rigidbody2D = GetComponent<Rigidbody2D>(); }

void SquirrelLv96::Start() {
    if (_rigidbody2D) _rigidbody2D->SetVelocity(Vector2::zero());
    CreatureAnim::Play(CreatureAnim::Skeleton(*this, _skeletonAnimation), Idle, true);
}

void SquirrelLv96::SquirrelIsRun() {
    // Later calls do nothing, so neither the sound nor the run animation starts over.
    if (IsRun) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Mouse_Idle);
    IsRun = true;
    CreatureAnim::Play(CreatureAnim::Skeleton(*this, _skeletonAnimation), Run, true);
}

// A running squirrel takes the new speed at its next physics step.
void SquirrelLv96::SquirrelSpeed(float speed) { Speed = speed; }

void SquirrelLv96::FixedUpdate() {
    Rigidbody2D* body = _rigidbody2D.Get();
    if (!IsRun || !body) return;
    // The x scale gives both direction and factor: at Speed 3, a scale of -1 runs at -3 and a
    // scale of 2 at 6.
    _veclocity = {transform()->localScale().x * Speed, body->velocity().y};
    body->SetVelocity(_veclocity);
}

void SquirrelLv96::Reflect(TypeInfo<SquirrelLv96>& t) {
    t.Field("_skeletonAnimation", &SquirrelLv96::_skeletonAnimation)
        .Field("Idle", &SquirrelLv96::Idle)
        .Field("Run", &SquirrelLv96::Run)
        .Field("Speed", &SquirrelLv96::Speed)
        .Field("IsRun", &SquirrelLv96::IsRun)
        .Op("SquirrelIsRun", &SquirrelLv96::SquirrelIsRun)
        .Op("SquirrelSpeed", &SquirrelLv96::SquirrelSpeed);
}

REGISTER_COMPONENT(SquirrelLv96);

// ---------------------------------------------------------------------------------------------

void boughLv272::Awake() { rigidbody2D = GetComponent<Rigidbody2D>(); }

void boughLv272::FixedUpdate() {
    // Both components are overwritten on each step, so gravity and pushes can't build up.
    if (rigidbody2D) rigidbody2D->SetVelocity(SpeedMove);
}

void boughLv272::Reflect(TypeInfo<boughLv272>& t) { t.Field("SpeedMove", &boughLv272::SpeedMove); }

REGISTER_COMPONENT(boughLv272);

}  // namespace tw
