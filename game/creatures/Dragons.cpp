/*
 * Slides dragons in and out of hiding and lets them breathe at a hero who touches their box. A
 * switch call restarts the sound, replaces any running slide and sets isShow, which also turns the
 * trigger box on or off. The trigger handler checks isShow and passes a hero's touch on to
 * FireBreath. One dragon takes its state from the argument; the other flips its state and uses the
 * argument to choose the end of the slide.
 */
#include "game/creatures/Dragons.h"

#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/creatures/CreatureAnim.h"
#include "game/creatures/FireBreath.h"

namespace tw {
namespace {

bool IsHero(const Collider2D* other) { return other && other->CompareTag(std::string(GameConfig::Hero)); }

void Restart(AudioSource* source) {
    if (!source) return;
    // Stopped first so that a quick second slide plays the sound from its beginning.
    source->Stop();
    source->Play();
}

Tween* SlideTo(Transform* t, float to, float seconds, bool alongY) {
    Tween* tween = alongY ? Tweens::MoveLocalY(t, to, seconds) : Tweens::MoveLocalX(t, to, seconds);
    return tween->SetEase(Ease::Linear);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void DragonLv9::Awake() {
    _audioSource = GetComponent<AudioSource>();
    boxCollider2D = GetComponent<BoxCollider2D>();
    isShow = true;
}

void DragonLv9::OnChangeActiveDragon(bool t) { Slide(t, false); }
void DragonLv9::OnChangeActiveDragonMoveY(bool t) { Slide(t, true); }

void DragonLv9::Slide(bool hide, bool alongY) {
    Restart(_audioSource.Get());
    // Two slides at once would both drive the coordinate; the new one sets off from wherever the
    // old one stopped.
    tweenMove.Kill();
    tweenMove = SlideTo(transform(), hide ? PossIn : PossOut, MoveTime, alongY);
    // Hiding drops the fire as the slide begins, not when it ends. Showing lights nothing: the
    // breath waits for a hero to enter the box or for a direct call.
    if (hide) {
        CreatureAnim::Play(CreatureAnim::Skeleton(*this, skeletonAnimation), idle, false);
        if (BoxFire) BoxFire->SetActive(false);
    }
    isShow = !hide;
    if (boxCollider2D) boxCollider2D->SetEnabled(isShow);
}

void DragonLv9::OnChangeDragonAttack(bool t) {
    SkeletonAnimation* skeleton = CreatureAnim::Skeleton(*this, skeletonAnimation);
    if (t)
        FireBreath::Start(skeleton, attack, BoxFire.Get());
    else
        FireBreath::Stop(skeleton, idle, BoxFire.Get());
}

// A hero leaving the box does not end the breath; hiding the dragon or a false call to
// OnChangeDragonAttack does.
void DragonLv9::OnTriggerEnter2D(Collider2D* other) {
    if (isShow && IsHero(other)) OnChangeDragonAttack(true);
}

void DragonLv9::Reflect(TypeInfo<DragonLv9>& t) {
    t.Field("skeletonAnimation", &DragonLv9::skeletonAnimation)
        .Field("idle", &DragonLv9::idle)
        .Field("attack", &DragonLv9::attack)
        .Field("PossOut", &DragonLv9::PossOut)
        .Field("PossIn", &DragonLv9::PossIn)
        .Field("MoveTime", &DragonLv9::MoveTime)
        .Field("BoxFire", &DragonLv9::BoxFire)
        .Op("OnChangeActiveDragon", &DragonLv9::OnChangeActiveDragon)
        .Op("OnChangeActiveDragonMoveY", &DragonLv9::OnChangeActiveDragonMoveY)
        .Op("OnChangeDragonAttack", &DragonLv9::OnChangeDragonAttack);
}

REGISTER_COMPONENT(DragonLv9);

// ---------------------------------------------------------------------------------------------

void DragonLv49::Awake() {
    // isShow is left as the level data set it, and the first switch call flips it.
    _audioSource = GetComponent<AudioSource>();
    boxCollider2D = GetComponent<BoxCollider2D>();
}

void DragonLv49::OnChangeActiveDragon(bool t) {
    Restart(_audioSource.Get());
    tweenMove.Kill();
    SkeletonAnimation* skeleton = CreatureAnim::Skeleton(*this, skeletonAnimation);
    // Starting hidden, a false call gives isShow = true: fire box and trigger on, slide to
    // PossOut, animation untouched. A true call next gives isShow = false: both off, idle looping,
    // slide to PossIn.
    isShow = !isShow;
    if (BoxFire) BoxFire->SetActive(isShow);
    if (boxCollider2D) boxCollider2D->SetEnabled(isShow);
    if (!isShow || t) CreatureAnim::Play(skeleton, idle, true);
    tweenMove = SlideTo(transform(), t ? PossIn : PossOut, MoveTime, false);
}

void DragonLv49::OnChangeDragonAttack() {
    FireBreath::Start(CreatureAnim::Skeleton(*this, skeletonAnimation), attack, BoxFire.Get());
}

void DragonLv49::OnTriggerEnter2D(Collider2D* other) {
    if (isShow && IsHero(other)) OnChangeDragonAttack();
}

void DragonLv49::Reflect(TypeInfo<DragonLv49>& t) {
    t.Field("skeletonAnimation", &DragonLv49::skeletonAnimation)
        .Field("idle", &DragonLv49::idle)
        .Field("attack", &DragonLv49::attack)
        .Field("PossOut", &DragonLv49::PossOut)
        .Field("PossIn", &DragonLv49::PossIn)
        .Field("MoveTime", &DragonLv49::MoveTime)
        .Field("BoxFire", &DragonLv49::BoxFire)
        .Field("isShow", &DragonLv49::isShow)
        .Op("OnChangeActiveDragon", &DragonLv49::OnChangeActiveDragon)
        .Op("OnChangeDragonAttack", &DragonLv49::OnChangeDragonAttack);
}

REGISTER_COMPONENT(DragonLv49);

}  // namespace tw
