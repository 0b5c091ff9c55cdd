/*
 * Drives the ground monsters from sight to walk to bite or death. Update casts the sight ray and
 * calls Walk while isAutoMove is set; a touch then starts AttackMonster, which hands over to
 * MonsterBite. IsDie, isLock and isAttack are the shared gates: any one of them ends Update early.
 * The kinds run the same code and differ by the switches set in their constructors, except for the
 * one that overrides Walk.
 */
#include "game/monsters/GroundMonsters.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/monsters/MonsterActions.h"
#include "game/services/SoundManager.h"

namespace tw {

using namespace monsters;

void GroundMonster::Awake() {
    if (!_rigidbody2D) _rigidbody2D = gameObject()->GetComponent<Rigidbody2D>();
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
    collider_ = gameObject()->GetComponent<Collider2D>();
}

void GroundMonster::Start() { Loop(skeletonAnimation, idle); }

void GroundMonster::LockObject() {
    LockedObject::LockObject();
    Loop(skeletonAnimation, idle2);
    if (Rigidbody2D* body = _rigidbody2D.Get()) {
        // A kinematic body ignores gravity but still moves by its velocity, so it has to be
        // stilled as well.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        Stop(body);
    }
    if (BoxStand) BoxStand->SetActive(false);
    isLock = true;
}

void GroundMonster::UnLockObject() {
    LockedObject::UnLockObject();
    if (Rigidbody2D* body = _rigidbody2D.Get()) body->SetBodyType(RigidbodyType2D::Dynamic);
    isLock = false;
    if (BoxStand) BoxStand->SetActive(true);
    // Without a parent it no longer follows whatever carried it while locked.
    transform()->SetParent(nullptr, true);
    // With the switch on, the monster must see the hero again before it walks; otherwise an
    // earlier walk goes on.
    if (unlockStopsWalk_) isAutoMove = false;
}

void GroundMonster::Update() {
    HeroController* hero = HeroController::Instance;
    // A null hero ends the frame even with runsAfterTheEnd_, because Walk reads the hero's
    // position without a test.
    if (!hero || (HeroOutOfPlay(hero) && !runsAfterTheEnd_)) return;
    if (IsDie || isLock || isAttack) return;
    Collider2D* hit = nullptr;
    const bool seen = LookAhead(transform(), {0, 0.5f}, sightLength_, LayerHero, &hit);
    // Without anyHitIsHero_ the tag decides, so another collider of the mask that the ray meets
    // first hides the hero.
    const bool heroSeen = seen && (anyHitIsHero_ || Tagged(hit, GameConfig::Hero));
    if (heroSeen && !isAutoMove && !hero->IsLock) {
        isAutoMove = true;
        Loop(skeletonAnimation, walk);
    } else if (loseSightStops_ && seen && !heroSeen && isAutoMove) {
        // Needs a hit on something else: a ray that meets nothing leaves the walk running.
        isAutoMove = false;
        Loop(skeletonAnimation, idle);
    }
    if (isAutoMove) Walk();
}

void GroundMonster::Walk() {
    const HeroController* hero = HeroController::Instance;
    const float dx = hero->transform()->position().x - transform()->position().x;
    float facing;
    // With a dead zone of 0.1, a dx of 0.05 returns and the body keeps its velocity. With a zone
    // of 0 there is no such gap, and a dx of exactly 0 counts as left.
    if (dx > deadZone_) facing = 1;
    else if (dx < -deadZone_ || deadZone_ == 0) facing = -1;
    else return;
    FaceExactly(transform(), facing);
    WalkAlong(_rigidbody2D, facing * Speed);
}

void GroundMonster::DieOf(AudioClipPtr SoundManager::*clip) {
    Play(clip);
    // The qualifier is needed: the string member Die hides the function of that name.
    monsters::Die(*this, skeletonAnimation, Die, _rigidbody2D, IsDie);
}

void GroundMonster::DieInLava() {
    DieInSmoke(&SoundManager::lava_hit_water, *this, skeletonAnimation, Die, _rigidbody2D, IsDie);
}

void GroundMonster::OnTriggerEnter2D(Collider2D* other) {
    if (IsDie) return;
    // Tested before any lock, so a locked monster can still burn.
    if (Tagged(other, GameConfig::Fire) || Tagged(other, GameConfig::Lava)) {
        DieInLava();
        return;
    }
    if (trapKills_ && Tagged(other, GameConfig::Trap)) {
        DieOf(&SoundManager::SpiderDeath);
        return;
    }
    const HeroController* hero = HeroController::Instance;
    // Both the hero's capsules report the same touch: the bite starts once.
    if (Tagged(other, GameConfig::Hero) && !isLock && !isAttack && hero && !hero->IsLock)
        StartSequence(AttackMonster());
}

Sequence GroundMonster::AttackMonster() {
    HeroController* hero = HeroController::Instance;
    // Leaves before isAttack is set, so a monster refused by a shield can bite at a later touch.
    if (!hero || (shieldStopsBite_ && hero->IsShield)) co_return;
    isAttack = true;
    if (HeroOutOfPlay(hero)) {
        // Nothing is left to attack: the lock keeps Update from walking again.
        isLock = true;
        Loop(skeletonAnimation, idle);
        co_return;
    }
    const Bite bite{skeletonAnimation, collider_, FxAttack, _rigidbody2D, idle2, killAfterBite_};
    co_await MonsterBite(transform(), bite);
}

void GroundMonster::Reflect(TypeInfo<GroundMonster>& t) {
    t.Base<LockedObject>()
        .Field("skeletonAnimation", &GroundMonster::skeletonAnimation)
        .Field("idle", &GroundMonster::idle)
        .Field("idle2", &GroundMonster::idle2)
        .Field("walk", &GroundMonster::walk)
        .Field("Die", &GroundMonster::Die)
        .Field("_rigidbody2D", &GroundMonster::_rigidbody2D)
        .Field("LayerHero", &GroundMonster::LayerHero)
        .Field("FxAttack", &GroundMonster::FxAttack)
        .Field("BoxStand", &GroundMonster::BoxStand)
        .Field("isLock", &GroundMonster::isLock)
        .Field("isAttack", &GroundMonster::isAttack)
        .Field("isAutoMove", &GroundMonster::isAutoMove)
        .Field("Speed", &GroundMonster::Speed)
        .Field("IsDie", &GroundMonster::IsDie)
        .Op("AttackMonster", &GroundMonster::AttackMonster);
}

REGISTER_COMPONENT(GroundMonster);

void MonsterLv129::MonsterDie() {
    // DieOf has no test of its own; without this one a second call would replay the sound and the
    // death.
    if (!IsDie) DieOf(&SoundManager::SpiderDeath);
}

void MonsterLv129::MonsterFlip() { Turn(transform()); }

void MonsterLv129::Reflect(TypeInfo<MonsterLv129>& t) {
    t.Base<GroundMonster>().Op("MonsterDie", &MonsterLv129::MonsterDie).Op("MonsterFlip", &MonsterLv129::MonsterFlip);
}

REGISTER_COMPONENT(MonsterLv129);

void MonsterLv115::Reflect(TypeInfo<MonsterLv115>& t) { t.Base<GroundMonster>(); }

REGISTER_COMPONENT(MonsterLv115);

void MonsterLv68::MonsterDie() {
    // Uses the lava sound but no smoke, since DieOf does not call SmokeAt.
    if (!IsDie) DieOf(&SoundManager::lava_hit_water);
}

void MonsterLv68::Reflect(TypeInfo<MonsterLv68>& t) {
    t.Base<GroundMonster>().Op("MonsterDie", &MonsterLv68::MonsterDie);
}

REGISTER_COMPONENT(MonsterLv68);

// Ignores the hero's position and the dead zone; the facing alone gives the direction.
void MonsterOnlyOneDirectLv174::Walk() { PatrolStep(transform(), _rigidbody2D, Speed, LayerGround); }

void MonsterOnlyOneDirectLv174::Reflect(TypeInfo<MonsterOnlyOneDirectLv174>& t) {
    t.Base<GroundMonster>().Field("LayerGround", &MonsterOnlyOneDirectLv174::LayerGround);
}

REGISTER_COMPONENT(MonsterOnlyOneDirectLv174);

}  // namespace tw
