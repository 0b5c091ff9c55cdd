/*
 * Moves four patrolling monsters that find the hero with a wide watch box instead of a ray. In
 * each, the frame or physics step looks for the hero, wakes or turns the monster and sets its
 * velocity; three of them fall back to PatrolStep when the box is empty, while MonsterLv61 keeps
 * walking one way. A touch starts AttackMonster, which tests the hero and hands over to
 * MonsterBite. Flags such as isLock, isAutoMove and the dead flag link these parts, so a change to
 * one must be followed through the step, the touch and the attack.
 */
#include "game/monsters/PatrolMonsters.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroState.h"
#include "game/monsters/MonsterActions.h"
#include "game/services/SoundManager.h"

namespace tw {

using namespace monsters;

namespace {

// Reaches 15 units to either side. With the centre below it covers heights from 0.25 to 0.75 above
// the position.
constexpr Vector2 kStrip{30, 0.5f};       // MonsterLv89's and MonsterLv80's watch box
constexpr Vector2 kStripUp{0, 0.5f};      // its centre above the feet
// Covers half a unit above and half a unit below the position.
constexpr Vector2 kTallStrip{30, 1.0f};   // MonsterLv16's and MonsterLv61's, centred on the position

// The place of the object that holds the collider, which may be a child of the hero.
float X(const Collider2D* c) { return c->transform()->position().x; }
// A scale of -1.5 gives a speed of 1.5; PatrolStep adds the direction from the facing.
float Walking(const Transform* t) { return std::fabs(t->localScale().x); }  // its speed is its scale

// A missing hero counts as shielded, so one test is enough before the pointer is used.
bool Shielded(const HeroController* hero) { return !hero || hero->IsShield; }

// A template, because it fills fields of the same name in separate classes. The collider comes as
// its own argument so that each class can keep it private.
template <class M>
void FetchParts(M& m, Ref<Collider2D>& collider) {
    // A part that is already set is kept; the collider is looked up afresh each time.
    if (!m._rigidbody2D) m._rigidbody2D = m.gameObject()->template GetComponent<Rigidbody2D>();
    if (!m.skeletonAnimation)
        m.skeletonAnimation = m.gameObject()->template GetComponentInChildren<SkeletonAnimation>(true);
    collider = m.gameObject()->template GetComponent<Collider2D>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MonsterLv89

void MonsterLv89::Awake() {
    FetchParts(*this, collider_);
    isAutoMove = true;
}

void MonsterLv89::Start() {
    // Here isLock means waiting: the monster stands until the watch box first finds the hero.
    isLock = true;
    Loop(skeletonAnimation, idle1);
}

void MonsterLv89::FixedUpdate() {
    if (IsDie) return;
    Collider2D* hero = WatchBox(transform(), kStripUp, kStrip, LayerHero);
    if (hero && isLock) {
        // Nothing in this class sets the lock again after Start, so the monster stays awake when
        // the hero leaves the box.
        isLock = false;
        Loop(skeletonAnimation, walk);
    }
    if (isLock) return;
    // Awake but without a hero in the box, it patrols and turns at walls.
    if (!hero) return PatrolStep(transform(), _rigidbody2D, Walking(transform()), LayerGround);
    // FaceFound runs first, so the monster still turns to the hero when isAutoMove is off. Close
    // to the hero it returns false and the velocity stays as it was.
    if (!FaceFound(transform(), X(hero)) || !isAutoMove) return;
    // FaceFound has just set the sign, so the scale serves as a signed velocity: -1.2 walks left
    // at 1.2.
    WalkAlong(_rigidbody2D, transform()->localScale().x);
}

void MonsterLv89::OnTriggerEnter2D(Collider2D* other) {
    if (IsDie) return;
    if (Tagged(other, GameConfig::Hero)) {
        // No test here: AttackMonster itself refuses a hero who is shielded or out of play.
        StartSequence(AttackMonster());
    } else if (Tagged(other, GameConfig::Fire) || Tagged(other, GameConfig::Lava)) {
        DieInSmoke(&SoundManager::lava_hit_water, *this, skeletonAnimation, Die, _rigidbody2D, IsDie);
    }
}

Sequence MonsterLv89::AttackMonster() {
    HeroController* hero = HeroController::Instance;
    if (HeroOutOfPlay(hero) || Shielded(hero)) co_return;
    // Ends the chase before the bite, so the physics step no longer drives the body at the hero.
    isAutoMove = false;
    const Bite bite{skeletonAnimation, collider_, FxAttack, _rigidbody2D, idle2};
    co_await MonsterBite(transform(), bite);
}

void MonsterLv89::Reflect(TypeInfo<MonsterLv89>& t) {
    t.Field("LayerGround", &MonsterLv89::LayerGround)
        .Field("LayerHero", &MonsterLv89::LayerHero)
        .Field("_rigidbody2D", &MonsterLv89::_rigidbody2D)
        .Field("isAutoMove", &MonsterLv89::isAutoMove)
        .Field("isLock", &MonsterLv89::isLock)
        .Field("IsDie", &MonsterLv89::IsDie)
        .Field("skeletonAnimation", &MonsterLv89::skeletonAnimation)
        .Field("attack", &MonsterLv89::attack)
        .Field("idle1", &MonsterLv89::idle1)
        .Field("idle2", &MonsterLv89::idle2)
        .Field("walk", &MonsterLv89::walk)
        .Field("Die", &MonsterLv89::Die)
        .Field("FxAttack", &MonsterLv89::FxAttack)
        .Op("AttackMonster", &MonsterLv89::AttackMonster);
}

REGISTER_COMPONENT(MonsterLv89);

// ---------------------------------------------------------------------------------------------
// MonsterLv80

void MonsterLv80::Awake() { FetchParts(*this, collider_); }

// Unlike MonsterLv89, this leaves isLock as it was set, so the field decides whether the monster
// waits or patrols at once.
void MonsterLv80::Start() { Loop(skeletonAnimation, idle); }

void MonsterLv80::Update() {
    // While isPipe is set the monster gives its body no velocity, so its own walk does not work
    // against other motion in the pipe.
    if (IsDie || isPipe || isAttack) return;
    Collider2D* hero = WatchBox(transform(), kStripUp, kStrip, LayerHero);
    if (hero && isLock) {
        isLock = false;
        Loop(skeletonAnimation, walk);
    }
    if (isLock) return;
    if (!hero) return PatrolStep(transform(), _rigidbody2D, Walking(transform()), LayerGround);
    // Within the narrow band where FaceFound returns false, the body keeps its last velocity.
    if (FaceFound(transform(), X(hero))) WalkAlong(_rigidbody2D, transform()->localScale().x);
}

void MonsterLv80::OnTriggerEnter2D(Collider2D* other) {
    if (IsDie) return;
    const HeroController* hero = HeroController::Instance;
    // Tested before the pipe and the hero, so fire and lava also kill a monster that is in a pipe
    // or biting.
    if (Tagged(other, GameConfig::Fire) || Tagged(other, GameConfig::Lava)) {
        DieInSmoke(&SoundManager::lava_hit_water, *this, skeletonAnimation, Die, _rigidbody2D, IsDie);
    } else if (Tagged(other, GameConfig::absorb_pipe)) {
        isPipe = true;
        Loop(skeletonAnimation, walk);
    } else if (Tagged(other, GameConfig::Hero) && hero && !hero->IsLock && !isAttack) {
        StartSequence(AttackMonster());
    }
}

void MonsterLv80::OnTriggerExit2D(Collider2D* other) {
    if (!Tagged(other, GameConfig::absorb_pipe)) return;
    isPipe = false;
    // The lock tells which pose to return to: a monster still waiting stands again, an awake one
    // walks.
    if (isLock) Loop(skeletonAnimation, idle);
    else Once(skeletonAnimation, walk);
}

Sequence MonsterLv80::AttackMonster() {
    HeroController* hero = HeroController::Instance;
    // Comes before isAttack is set, so touching a shielded hero leaves the monster free to walk
    // and to bite later.
    if (Shielded(hero)) co_return;
    // Stops Update from the next frame on and keeps a further touch from starting another attack.
    isAttack = true;
    if (HeroOutOfPlay(hero)) {
        // The hero is already finished, so the monster settles into its idle pose instead of
        // biting.
        isLock = true;
        Loop(skeletonAnimation, idle);
        co_return;
    }
    const Bite bite{skeletonAnimation, collider_, FxAttack, _rigidbody2D, idle};
    co_await MonsterBite(transform(), bite);
}

void MonsterLv80::Reflect(TypeInfo<MonsterLv80>& t) {
    t.Field("skeletonAnimation", &MonsterLv80::skeletonAnimation)
        .Field("idle", &MonsterLv80::idle)
        .Field("walk", &MonsterLv80::walk)
        .Field("Die", &MonsterLv80::Die)
        .Field("idle2", &MonsterLv80::idle2)
        .Field("_rigidbody2D", &MonsterLv80::_rigidbody2D)
        .Field("LayerHero", &MonsterLv80::LayerHero)
        .Field("LayerGround", &MonsterLv80::LayerGround)
        .Field("FxAttack", &MonsterLv80::FxAttack)
        .Field("BoxStand", &MonsterLv80::BoxStand)
        .Field("isLock", &MonsterLv80::isLock)
        .Field("isPipe", &MonsterLv80::isPipe)
        .Field("isAttack", &MonsterLv80::isAttack)
        .Field("IsDie", &MonsterLv80::IsDie)
        .Op("AttackMonster", &MonsterLv80::AttackMonster);
}

REGISTER_COMPONENT(MonsterLv80);

// ---------------------------------------------------------------------------------------------
// MonsterLv16

void MonsterLv16::Awake() {
    FetchParts(*this, collider_);
    isAutoMove = true;
    // The size is remembered once, and each turn is built from it, so repeated turns cannot change
    // it.
    _localScaleDefault = transform()->lossyScale();
}

void MonsterLv16::Start() { Loop(skeletonAnimation, walk); }

void MonsterLv16::FixedUpdate() {
    // A jump sets its own velocity, which the walk below would overwrite at the next step.
    if (isJump || burning_) return;
    Collider2D* found = WatchBox(transform(), Vector2::zero(), kTallStrip, LayerHero);
    if (!found) return PatrolStep(transform(), _rigidbody2D, Walking(transform()), LayerGround);
    // A hero exactly above or below counts as left. There is no band here in which the facing
    // stays as it was.
    const float side = X(found) > transform()->position().x ? 1.0f : -1.0f;
    transform()->SetLocalScale({side * std::fabs(_localScaleDefault.x), _localScaleDefault.y, _localScaleDefault.z});
    // Clearing isAutoMove makes the roar happen once: later steps skip this branch until something
    // sets the flag again.
    if (isAutoMove && !isLock) {
        // The roar: the hero is stunned where it stands.
        isAutoMove = false;
        Stop(_rigidbody2D);
        Once(skeletonAnimation, attack2);
        // Queued behind the roar on the same track, so the idle loop starts when the roar has
        // played out.
        if (skeletonAnimation) skeletonAnimation->state().AddAnimation(0, idle, true, 0);
        HeroController* hero = HeroController::Instance;
        if (hero && !HeroOutOfPlay(hero)) {
            // Placed at the hero's horizontal position but at the monster's own height.
            ShowEffect(FxAttack2, {hero->transform()->position().x, transform()->position().y, 0});
            hero->AutoStop();
            hero->ChangeState(HeroState::Stun);
        }
        return;
    }
    // Reached with isAutoMove set only while isLock is set, since the branch above returns
    // otherwise: a locked monster walks at the hero without roaring.
    if (isAutoMove) WalkAlong(_rigidbody2D, transform()->localScale().x);
}

void MonsterLv16::OnTriggerEnter2D(Collider2D* other) {
    if (Tagged(other, GameConfig::Hero)) {
        StartSequence(AttackMonster());
    } else if (Tagged(other, GameConfig::Lava) && !burning_) {
        isAutoMove = false;
        Play(&SoundManager::Fire_Start);
        // Passes burning_ as the dead flag, which stops the physics step and keeps a second lava
        // contact from starting the death again.
        monsters::Die(*this, skeletonAnimation, burn, _rigidbody2D, burning_);
    }
}

Sequence MonsterLv16::AttackMonster() {
    HeroController* hero = HeroController::Instance;
    // IsMummies spares the hero from this monster; the other three attacks in this group do not
    // test it.
    if (HeroOutOfPlay(hero) || Shielded(hero) || hero->IsMummies) co_return;
    isAutoMove = false;
    // The last two values kill the hero as the bite starts and hide only the skeleton's renderer,
    // so its object stays active.
    const Bite bite{skeletonAnimation, collider_, FxAttack, _rigidbody2D, idle, false, true};
    co_await MonsterBite(transform(), bite);
}

void MonsterLv16::MonsterJump(Vector2 jump) {
    isJump = true;
    if (_rigidbody2D) _rigidbody2D->SetVelocity(jump);
    // Drops the timer of an earlier jump. Otherwise a second jump begun halfway through the first
    // would lose isJump when the first timer ran out.
    StopSequence(jump_);
    jump_ = StartSequence(MonsterJumpCoroutine());
}

Sequence MonsterLv16::MonsterJumpCoroutine() {
    co_await Wait(JumpSeconds);
    // From the next physics step the patrol or the watch box sets the velocity again.
    isJump = false;
}

void MonsterLv16::Reflect(TypeInfo<MonsterLv16>& t) {
    t.Base<MonsterBase>()
        .Field("LayerGround", &MonsterLv16::LayerGround)
        .Field("LayerHero", &MonsterLv16::LayerHero)
        .Field("_rigidbody2D", &MonsterLv16::_rigidbody2D)
        .Field("isAutoMove", &MonsterLv16::isAutoMove)
        .Field("isLock", &MonsterLv16::isLock)
        .Field("skeletonAnimation", &MonsterLv16::skeletonAnimation)
        .Field("attack", &MonsterLv16::attack)
        .Field("attack2", &MonsterLv16::attack2)
        .Field("idle", &MonsterLv16::idle)
        .Field("walk", &MonsterLv16::walk)
        .Field("burn", &MonsterLv16::burn)
        .Field("FxAttack", &MonsterLv16::FxAttack)
        .Field("FxAttack2", &MonsterLv16::FxAttack2)
        .Field("_localScaleDefault", &MonsterLv16::_localScaleDefault)
        .Op("LockMonster", &MonsterLv16::LockMonster)
        .Op("AttackMonster", &MonsterLv16::AttackMonster)
        .Op("MonsterJumpCoroutine", &MonsterLv16::MonsterJumpCoroutine);
}

REGISTER_COMPONENT(MonsterLv16);

// ---------------------------------------------------------------------------------------------
// MonsterLv61

void MonsterLv61::Awake() { FetchParts(*this, collider_); }

void MonsterLv61::Start() {
    isAutoMove = false;
    Loop(skeletonAnimation, idle);
}

void MonsterLv61::Update() {
    // Set by a bite as well as by burning, so either one ends the walk for good.
    if (isDie) return;
    Collider2D* found = WatchBox(transform(), Vector2::zero(), kTallStrip, LayerHero);
    if (found && !isAutoMove) {
        // Nothing clears this when the hero leaves the box: once awake, the monster keeps walking
        // until it bites or burns.
        isAutoMove = true;
        Loop(skeletonAnimation, walk);
    }
    if (!isAutoMove) return;
    // The scale's sign is the reverse of the movement. With a speed of 2 and the hero to the
    // right, facing is -1 and the velocity is -1 * -2 = 2. An empty box gives the same values, so
    // the monster then walks right.
    const float facing = !found ? -1.0f : (X(found) > transform()->position().x ? -1.0f : 1.0f);
    SetFacing(transform(), facing);
    WalkAlong(_rigidbody2D, facing * -speed);
}

void MonsterLv61::OnTriggerEnter2D(Collider2D* other) {
    // Burnt, or already biting: a second touch changes nothing.
    if (isDie) return;
    if (Tagged(other, GameConfig::Hero)) {
        StartSequence(AttackMonster());
    } else if (Tagged(other, GameConfig::Fire)) {
        // Gone once burnt: its stand would otherwise stay on the path, unseen.
        isAutoMove = false;
        Play(&SoundManager::Fire_Start);
        monsters::Die(*this, skeletonAnimation, burn, _rigidbody2D, isDie);
    }
}

Sequence MonsterLv61::AttackMonster() {
    HeroController* hero = HeroController::Instance;
    if (HeroOutOfPlay(hero) || Shielded(hero)) co_return;
    isAutoMove = false;
    // Set before the wait, so neither Update nor another touch can act while the bite is pending.
    isDie = true;
    co_await Wait(BiteDelay);
    // Looked up again after the delay: the hero may have gone, or another monster may have locked
    // it meanwhile.
    hero = HeroController::Instance;
    if (!hero || hero->IsLock) {
        // The bite is given up, but isDie stays set, so the monster remains idle from here on.
        Loop(skeletonAnimation, idle);
        co_return;
    }
    const Bite bite{skeletonAnimation, collider_, FxAttack, _rigidbody2D, idle};
    co_await MonsterBite(transform(), bite);
}

void MonsterLv61::Reflect(TypeInfo<MonsterLv61>& t) {
    t.Field("_rigidbody2D", &MonsterLv61::_rigidbody2D)
        .Field("isAutoMove", &MonsterLv61::isAutoMove)
        .Field("isDie", &MonsterLv61::isDie)
        .Field("skeletonAnimation", &MonsterLv61::skeletonAnimation)
        .Field("attack", &MonsterLv61::attack)
        .Field("attack2", &MonsterLv61::attack2)
        .Field("idle", &MonsterLv61::idle)
        .Field("walk", &MonsterLv61::walk)
        .Field("burn", &MonsterLv61::burn)
        .Field("speed", &MonsterLv61::speed)
        .Field("FxAttack", &MonsterLv61::FxAttack)
        .Field("LayerHero", &MonsterLv61::LayerHero)
        .Op("AttackMonster", &MonsterLv61::AttackMonster);
}

REGISTER_COMPONENT(MonsterLv61);

}  // namespace tw
