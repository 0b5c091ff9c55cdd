/*
 * Drives the spiders through their bodies and trigger contacts: walkers are steered each physics
 * step, hanging ones idle until ActiveMonster makes their body dynamic. A touch on the hero starts
 * the shared SpiderAttack sequence, while deadly contacts go to DieAs with the flag that death
 * should mark. Those flags (IsAttack, IsDie, IsLocked) are the only link between the contact
 * handlers and the walking code, so the handlers and FixedUpdate test them before acting.
 * SpiderBase::Awake has to run first, because it fills in the body and skeleton that the rest
 * relies on.
 */
#include "game/monsters/Spiders.h"

#include "engine/core/GameObject.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/monsters/MonsterActions.h"
#include "game/services/SoundManager.h"

namespace tw {

using namespace monsters;

namespace {

constexpr float UnlockSeconds = 1.0f;  // a freed spider stands this long before it walks again
constexpr float ClimbSeconds = 0.5f;
constexpr float BallDropSeconds = 0.3f;
constexpr float BallHangY = -0.22f;  // local y of the caught ball under the spider

// With no hero instance this is false, so the walkers keep patrolling.
bool HeroHasWon() { return HeroController::Instance && HeroController::Instance->IsWin(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Every spider

void SpiderBase::Awake() {
    // A body or skeleton already assigned is kept; the lookup only fills an empty reference.
    if (!_rigidbody2D) _rigidbody2D = gameObject()->GetComponent<Rigidbody2D>();
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
}

void SpiderBase::Start() { Loop(skeletonAnimation, Idle); }

// The flag comes by reference because spiders differ in what marks them dead: most pass IsDie, but
// MonsterLv50 has no such field and passes IsAttack. DieInSmoke is handed the sound, so only the
// plain path plays it here.
void SpiderBase::DieAs(bool& deadFlag, bool smoke) {
    if (smoke) return DieInSmoke(&SoundManager::SpiderDeath, *this, skeletonAnimation, Die, _rigidbody2D, deadFlag);
    Play(&SoundManager::SpiderDeath);
    monsters::Die(*this, skeletonAnimation, Die, _rigidbody2D, deadFlag);
}

// The early exits come before IsAttack is set, so a touch on a shielded hero, or one out of play,
// does not use up the bite.
Sequence SpiderBase::SpiderAttack() {
    HeroController* hero = HeroController::Instance;
    if (!hero || hero->IsShield) co_return;
    if (HeroOutOfPlay(hero)) {
        if (waitsInPlace_) Loop(skeletonAnimation, Idle);
        co_return;
    }
    // The hook runs ahead of the bite itself; MonsterLv94 locks itself here, which closes both its
    // trigger handler and ActiveMonster.
    BeforeBite();
    // Set before the wait so that walking stops at once and handlers testing the flag start no
    // second bite. Nothing in this sequence clears it.
    IsAttack = true;
    Stop(_rigidbody2D);
    Play(&SoundManager::Beehit);
    // The jump must precede the effect, which is placed at the spider's position: a jumping spider
    // shows it on the hero, a hanging one where it hangs itself.
    if (jumpsOnHero_) transform()->SetPosition(hero->transform()->position());
    ShowEffect(FxMonterSpider, transform()->position());
    hero->KillBySpider();
    hero->AutoStop();
    hero->IsLock = true;
    ShowHeroSkeleton(false);
    // Both skeletons stay hidden for SpiderBiteSeconds while the effect is shown, then come back
    // together.
    if (skeletonAnimation) skeletonAnimation->SetEnabled(false);
    co_await Wait(SpiderBiteSeconds);
    if (skeletonAnimation) skeletonAnimation->SetEnabled(true);
    ShowHeroSkeleton(true);
    // Idle rather than Walk, because IsAttack is still set and a walker will not move again.
    Loop(skeletonAnimation, Idle);
}

// IsAttack is not listed here; MonsterLv64, MonsterLv50 and MonsterLv51 each add it themselves.
void SpiderBase::Reflect(TypeInfo<SpiderBase>& t) {
    t.Field("skeletonAnimation", &SpiderBase::skeletonAnimation)
        .Field("Walk", &SpiderBase::Walk)
        .Field("Die", &SpiderBase::Die)
        .Field("Idle", &SpiderBase::Idle)
        .Field("Attack", &SpiderBase::Attack)
        .Field("_rigidbody2D", &SpiderBase::_rigidbody2D)
        .Field("FxMonterSpider", &SpiderBase::FxMonterSpider)
        .Op("SpiderAttack", &SpiderBase::SpiderAttack);
}

REGISTER_COMPONENT(SpiderBase);

// ---------------------------------------------------------------------------------------------
// The walking spider with locks

void MonsterLv64::Start() { Loop(skeletonAnimation, Walk); }

void MonsterLv64::FixedUpdate() {
    if (IsDie || IsLocked || IsAttack || HeroHasWon()) return;
    // The default offset of (0, 1) puts the ray's origin at (0, 0.5), half a unit above the
    // position.
    const Vector2 origin{OffsetPosHit.x * 0.5f, OffsetPosHit.y * 0.5f};
    // A step either turns or walks: after a turn, the next step casts the ray again along the new
    // facing before any walking.
    if (LookAhead(transform(), origin, DistanceHit, LayerGround)) Turn(transform());
    else WalkAlong(_rigidbody2D, Facing(transform()) * SpeedMove);
}

// Only IsDie closes this handler, so a locked spider still bites a hero who touches it and can
// still be killed.
void MonsterLv64::OnTriggerEnter2D(Collider2D* other) {
    if (IsDie) return;
    if (Tagged(other, GameConfig::Lava)) return DieAs(IsDie, true);
    if (Tagged(other, GameConfig::Fire) || Tagged(other, GameConfig::Trap)) return DieAs(IsDie, false);
    if (Tagged(other, GameConfig::Hero) && !IsAttack) StartSequence(SpiderAttack());
}

// A pending unlock is cancelled first; otherwise one begun less than a second ago would clear
// IsLocked in the middle of the new lock.
void MonsterLv64::MonsterLocked() {
    StopSequence(unlock_);
    if (Rigidbody2D* body = _rigidbody2D.Get()) {
        // Changing the type does not by itself halt the body: a kinematic body goes on with
        // whatever velocity it has.
        Stop(body);
        body->SetBodyType(RigidbodyType2D::Kinematic);
    }
    Loop(skeletonAnimation, Idle);
    IsLocked = true;
}

// The body and animation change at once, but IsLocked holds the spider until UnlockLater ends. A
// repeated call restarts that wait: released at 0 s and again at 0.6 s, it walks at 1.6 s.
void MonsterLv64::MonsterUnLocked() {
    if (Rigidbody2D* body = _rigidbody2D.Get()) {
        Stop(body);
        body->SetBodyType(RigidbodyType2D::Dynamic);
    }
    Loop(skeletonAnimation, Walk);
    StopSequence(unlock_);
    unlock_ = StartSequence(UnlockLater());
}

// The body type is left alone, so MonsterUnLockedGlover has none to restore. A spider held by
// MonsterLocked therefore needs MonsterUnLocked, or it stays kinematic.
void MonsterLv64::MonsterLockedGlover() {
    StopSequence(unlock_);
    Stop(_rigidbody2D);
    Loop(skeletonAnimation, Idle);
    IsLocked = true;
}

void MonsterLv64::MonsterUnLockedGlover() {
    Loop(skeletonAnimation, Walk);
    StopSequence(unlock_);
    unlock_ = StartSequence(UnlockLater());
}

// Stopping this sequence during the wait leaves IsLocked set, which is what the two lock methods
// count on.
Sequence MonsterLv64::UnlockLater() {
    co_await Wait(UnlockSeconds);
    IsLocked = false;
}

void MonsterLv64::Reflect(TypeInfo<MonsterLv64>& t) {
    t.Base<SpiderBase>()
        .Field("SpeedMove", &MonsterLv64::SpeedMove)
        .Field("DistanceHit", &MonsterLv64::DistanceHit)
        .Field("OffsetPosHit", &MonsterLv64::OffsetPosHit)
        .Field("IsAttack", &MonsterLv64::IsAttack)
        .Field("IsDie", &MonsterLv64::IsDie)
        .Field("IsLocked", &MonsterLv64::IsLocked)
        .Field("LayerGround", &MonsterLv64::LayerGround)
        .Op("MonsterLocked", &MonsterLv64::MonsterLocked)
        .Op("MonsterUnLocked", &MonsterLv64::MonsterUnLocked)
        .Op("MonsterLockedGlover", &MonsterLv64::MonsterLockedGlover)
        .Op("MonsterUnLockedGlover", &MonsterLv64::MonsterUnLockedGlover);
}

REGISTER_COMPONENT(MonsterLv64);

// ---------------------------------------------------------------------------------------------
// The spider that walks straight on

void MonsterLv50::Start() { Loop(skeletonAnimation, Walk); }

void MonsterLv50::FixedUpdate() {
    // The body is tested here because its velocity is read directly below.
    if (IsAttack || !_rigidbody2D) return;
    WalkAlong(_rigidbody2D, SpeedMove * Facing(transform()));
    currentVelocity = _rigidbody2D->velocity();
}

void MonsterLv50::OnTriggerEnter2D(Collider2D* other) {
    // IsAttack stands for both bitten and dead in this spider, so lava is ignored once either has
    // happened.
    if (Tagged(other, GameConfig::Hero)) StartSequence(SpiderAttack());
    else if (Tagged(other, GameConfig::Lava) && !IsAttack) DieAs(IsAttack, true);
}

void MonsterLv50::Reflect(TypeInfo<MonsterLv50>& t) {
    t.Base<SpiderBase>()
        .Field("SpeedMove", &MonsterLv50::SpeedMove)
        .Field("IsAttack", &MonsterLv50::IsAttack)
        .Field("currentVelocity", &MonsterLv50::currentVelocity);
}

REGISTER_COMPONENT(MonsterLv50);

// ---------------------------------------------------------------------------------------------
// The ledge walkers

void MonsterLv51::Start() { Loop(skeletonAnimation, Walk); }

void MonsterLv51::FixedUpdate() {
    if (IsDie || IsAttack || HeroHasWon()) return;
    // The ray length comes from a virtual call, so MonsterLv60 shares this walk with a fixed
    // length of 1 and its DistanceHit has no effect.
    if (LookAhead(transform(), {0, 0.5f}, WallRayLength(), LayerGround)) Turn(transform());
    else WalkAlong(_rigidbody2D, Facing(transform()) * SpeedMove);
}

void MonsterLv51::OnTriggerEnter2D(Collider2D* other) {
    if (IsDie) return;
    if (Tagged(other, GameConfig::Hero) && !IsAttack) StartSequence(SpiderAttack());
    else if (Tagged(other, GameConfig::Lava)) DieAs(IsDie, true);
}

void MonsterLv51::Reflect(TypeInfo<MonsterLv51>& t) {
    t.Base<SpiderBase>()
        .Field("SpeedMove", &MonsterLv51::SpeedMove)
        .Field("DistanceHit", &MonsterLv51::DistanceHit)
        .Field("IsAttack", &MonsterLv51::IsAttack)
        .Field("IsDie", &MonsterLv51::IsDie)
        .Field("LayerGround", &MonsterLv51::LayerGround);
}

REGISTER_COMPONENT(MonsterLv51);

// A rock ball can arrive as a trigger or as a collision, and both lead to HitByRock. Other
// contacts keep the MonsterLv51 behaviour.
void MonsterLv60::OnTriggerEnter2D(Collider2D* other) {
    if (!IsDie && Tagged(other, GameConfig::RockBall)) HitByRock();
    else MonsterLv51::OnTriggerEnter2D(other);
}

// A rock ball is a solid body: its touch comes as a collision.
void MonsterLv60::OnCollisionEnter2D(const Collision2D& collision) {
    if (!IsDie && Tagged(collision.collider, GameConfig::RockBall)) HitByRock();
}

// The contact alone does not kill; a ball must also be found in a small box centred one unit above
// the spider. For a spider at (3, 2) the box is centred on (3, 3), so a ball touching its side at
// ground height is missed.
void MonsterLv60::HitByRock() {
    const Vector3 p = transform()->position();
    for (Collider2D* c : Physics2D::OverlapBoxAll({p.x, p.y + 1}, {1, 0.5f}, 0, LayerRockBall))
        if (Tagged(c, GameConfig::RockBall)) return DieAs(IsDie, false);
}

void MonsterLv60::Reflect(TypeInfo<MonsterLv60>& t) {
    t.Base<MonsterLv51>().Field("LayerRockBall", &MonsterLv60::LayerRockBall);
}

REGISTER_COMPONENT(MonsterLv60);

// ---------------------------------------------------------------------------------------------
// The hanging spiders

void MonsterLv81::ActiveMonster() {
    // The drop is nothing more than this change of type; gravity does the rest.
    if (_rigidbody2D) _rigidbody2D->SetBodyType(RigidbodyType2D::Dynamic);
}

void MonsterLv81::OnTriggerEnter2D(Collider2D* other) {
    if (Tagged(other, GameConfig::Hero) && !IsAttack) StartSequence(SpiderAttack());
}

void MonsterLv81::Reflect(TypeInfo<MonsterLv81>& t) {
    t.Base<SpiderBase>().Op("ActiveMonster", &MonsterLv81::ActiveMonster);
}

REGISTER_COMPONENT(MonsterLv81);

void MonsterLv94::Awake() {
    // The base lookup is still needed: without the body, ActiveMonster could not drop the spider.
    SpiderBase::Awake();
    StartPoss = transform()->position();
}

void MonsterLv94::ActiveMonster() {
    // A spider that has bitten or caught a ball is locked and can't be dropped again.
    if (!IsLocked && _rigidbody2D) _rigidbody2D->SetBodyType(RigidbodyType2D::Dynamic);
}

void MonsterLv94::OnTriggerEnter2D(Collider2D* other) {
    if (IsLocked || !other) return;
    if (Tagged(other, GameConfig::Leaves_ball)) {
        // The collider may belong to a child of the ball, so the object that owns the body is
        // preferred and the whole ball gets caught.
        Rigidbody2D* ballBody = other->attachedRigidbody();
        CatchBall(ballBody ? ballBody->gameObject() : other->gameObject());
    } else if (Tagged(other, GameConfig::Hero)) {
        StartSequence(SpiderAttack());
    }
}

void MonsterLv94::CatchBall(GameObject* ball) {
    // Locked before anything else, so later contacts can neither catch a second ball nor start a
    // bite.
    IsLocked = true;
    ball->transform()->SetParent(transform(), true);
    if (auto* body = ball->GetComponent<Rigidbody2D>()) {
        // Kinematic, so that physics does not pull the ball away from the parent carrying it up.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        Stop(body);
    }
    if (Rigidbody2D* body = _rigidbody2D.Get()) {
        Stop(body);
        // Gravity would otherwise work against the climb tween.
        body->SetBodyType(RigidbodyType2D::Kinematic);
    }
    Once(skeletonAnimation, Attack2);
    Ref<GameObject> ballRef = ball;
    Ref<GameObject> fx = FxLeavesBall;
    // Only y is tweened, and the time is fixed whatever the height: from y 2 back to 5 takes half
    // a second, as would a climb of one unit. The callback holds its own references and tests
    // them, since either object may be gone by then.
    Tweens::MoveY(transform(), StartPoss.y, ClimbSeconds)->SetTarget(this)->OnComplete([ballRef, fx] {
        if (ballRef) ballRef->SetActive(false);
        if (!fx) return;
        fx->SetActive(true);
        Tweens::MoveLocalY(fx->transform(), BallHangY, BallDropSeconds);
    });
}

void MonsterLv94::Reflect(TypeInfo<MonsterLv94>& t) {
    t.Base<SpiderBase>()
        .Field("Attack2", &MonsterLv94::Attack2)
        .Field("FxLeavesBall", &MonsterLv94::FxLeavesBall)
        .Field("StartPoss", &MonsterLv94::StartPoss)
        .Field("IsLocked", &MonsterLv94::IsLocked)
        .Op("ActiveMonster", &MonsterLv94::ActiveMonster);
}

REGISTER_COMPONENT(MonsterLv94);

}  // namespace tw
