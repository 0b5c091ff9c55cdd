/*
 * Bees that fly through a NavAgent and sting the hero on contact. The shared base aims, flies and
 * runs the sting; the concrete bees differ in how they choose destinations. BeeLv232 and BeeLv233
 * work by events: the agent arrives or finds its target invalid, a short wait follows, and the
 * next destination is set. BeeLv38 and BeeLv116 set a destination on each Update instead. A
 * trigger contact leads through StartsSting to BeeAttack, which locks and hides the hero, waits,
 * then shows and kills it.
 */
#include "game/creatures/BeeChasers.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/creatures/CreatureAnim.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {

bool Tagged(const Collider2D* c, std::string_view tag) { return c && c->CompareTag(std::string(tag)); }

// Won, dead, or at its goal already (the win is counted a moment after the hero turns happy).
bool OutOfPlay(const HeroController* hero) {
    // A missing hero counts as out of play, so callers that get past this test may use the
    // pointer.
    return !hero || hero->IsWin() || hero->IsDie() || hero->HeroState == HeroState::Happy;
}

void ShowHeroBody(HeroController* hero, bool on) {
    if (hero && hero->skeletonAnimation) hero->skeletonAnimation->gameObject()->SetActive(on);
}

Vector2 Flat(Vector3 p) { return {p.x, p.y}; }

// Subscribes `f` to both agent events (ids kept), or unsubscribes what `ids` holds.
void ListenBoth(NavAgent* agent, int (&ids)[2], bool on, const std::function<void()>& f) {
    if (!agent) return;
    // A non-zero first id means subscribed, so repeated calls in the same direction do nothing.
    // Listening to the invalid event as well as to arrival lets a bee choose again when a target
    // cannot be reached.
    if (on && !ids[0]) {
        ids[0] = agent->OnDestinationReached.AddListener(f);
        ids[1] = agent->OnDestinationInvalid.AddListener(f);
    } else if (!on && ids[0]) {
        agent->OnDestinationReached.RemoveListener(ids[0]);
        agent->OnDestinationInvalid.RemoveListener(ids[1]);
        ids[0] = ids[1] = 0;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// What every chasing bee shares

NavAgent* BeeChaser::Agent() {
    // Looked up on first use and tried again as long as none is found, so callers need not rely on
    // Awake.
    if (!_agent) _agent = GetComponent<NavAgent>();
    return _agent.Get();
}

void BeeChaser::Face(float x) {
    const Vector3 s = transform()->localScale();
    // The art faces left at scale 1, and a negative x mirrors it. A bee at x 2 with a target at 5
    // gets -1; equal positions give 1.
    transform()->SetLocalScale({x > transform()->position().x ? -1.0f : 1.0f, 1, s.z});
}

Vector2 BeeChaser::HopTarget(Vector2 home, float radius, int heroChance, float above) {
    // With home (3, 1), radius 2 and a random offset of (0.5, -0.5) the target is (4, 0).
    Vector2 target = home + Random::insideUnitCircle() * radius;
    // HeroAim writes target only when there is a hero; otherwise the random point stands.
    if (Random::Range(0, 100) < heroChance) HeroAim(target, above);
    return target;
}

void BeeChaser::FlyTo(Vector2 target) {
    if (NavAgent* agent = Agent()) agent->SetDestination(target);
    Face(target.x);
}

bool BeeChaser::HeroAim(Vector2& out, float above) {
    const HeroController* hero = HeroController::Instance;
    if (!hero) return false;
    out = Flat(hero->transform()->position()) + Vector2(0, above);
    return true;
}

void BeeChaser::OnTriggerEnter2D(Collider2D* other) {
    // StartsSting decides whether the sequence starts at all; BeeAttack then makes its own checks,
    // which also cover calls through the registered op.
    if (Tagged(other, GameConfig::Hero) && StartsSting()) StartSequence(BeeAttack());
}

Sequence BeeChaser::BeeAttack() {
    HeroController* hero = HeroController::Instance;
    const StingRules rules = Rules();
    // An effect already showing means a sting has begun. Nothing below hides it, so it blocks
    // further stings until something else does.
    if (!hero || (BeeAttackFx && BeeAttackFx->activeSelf())) co_return;
    if (rules.spareOutOfPlay && OutOfPlay(hero)) co_return;
    if ((rules.spareShielded && hero->IsShield) || (rules.spareLocked && hero->IsLock)) co_return;
    // Locked before the wait, so the hero stays put while hidden.
    hero->LockMoveAnimIdle();
    // Called after every refusal above, so a bee changes its behaviour only for a sting that
    // really happens.
    OnSting();
    if (BeeAttackFx) {
        BeeAttackFx->SetActive(true);
        BeeAttackFx->transform()->SetPosition(hero->transform()->position());
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Beehit);
    ShowHeroBody(hero, false);
    co_await Wait(StingSeconds);
    // Fetched again because the hero may have gone during the wait, and the earlier pointer must
    // not be used then.
    hero = HeroController::Instance;
    if (hero) {
        // The rules choose whether unlocking comes before or after showing; in both cases
        // KillByBee finds the hero visible and unlocked.
        if (rules.unlockBeforeShowing) hero->UnLockMove();
        ShowHeroBody(hero, true);
        if (!rules.unlockBeforeShowing) hero->UnLockMove();
        hero->KillByBee();
    }
    CreatureAnim::Play(CreatureAnim::Skeleton(*this, skeletonAnimation), anim_idle, true);
}

template <class T>
void BeeChaser::ReflectFields(TypeInfo<T>& t) {
    // Each Reflect below calls this first, so the shared fields and the op carry the same names
    // for every bee here.
    t.Field("skeletonAnimation", &T::skeletonAnimation)
        .Field("anim_idle", &T::anim_idle)
        .Field("anim_fly_leave", &T::anim_fly_leave)
        .Field("anim_fly_comeback", &T::anim_fly_comeback)
        .Field("BeeAttackFx", &T::BeeAttackFx)
        .Op("BeeAttack", &T::BeeAttack);
}

// ---------------------------------------------------------------------------------------------

void BeeLv232::Awake() { _positionDefault = Flat(transform()->position()); }

// Only the hop events are taken here; ActiveAutoMove adds the chase events later.
void BeeLv232::OnEnable() { Listen(true, true); }

void BeeLv232::OnDisable() {
    Listen(true, false);
    Listen(false, false);
}

void BeeLv232::Listen(bool hop, bool on) {
    // The listener holds a Ref instead of a bare pointer and does nothing once the bee is gone.
    Ref<BeeLv232> me(this);
    ListenBoth(Agent(), hop ? hopIds_ : chaseIds_, on, [me, hop] {
        if (BeeLv232* bee = me.Get()) hop ? bee->Hop() : bee->Chase();
    });
}

void BeeLv232::Start() {
    CreatureAnim::Play(CreatureAnim::Skeleton(*this, skeletonAnimation), anim_idle, true);
    Hop();
}

void BeeLv232::Hop() {
    // Hop and Chase share step_, so a new step replaces a waiting one and two never compete for
    // the agent.
    StopSequence(step_);
    step_ = StartSequence(WaitAndMove());
}

void BeeLv232::Chase() {
    StopSequence(step_);
    step_ = StartSequence(WaitAndMovePlayer());
}

Sequence BeeLv232::WaitAndMove() {
    co_await Wait(DelayBetweenPoints);
    newTarget = HopTarget(_positionDefault, DistanceRandom, AimAtHeroChance, AimAbove);
    FlyTo(newTarget);
}

Sequence BeeLv232::WaitAndMovePlayer() {
    co_await Wait(DelayBetweenPoints);
    if (HeroAim(newTarget, AimAbove)) FlyTo(newTarget);
}

// Switches from hopping round the start point to chasing. The bee first flies to a random point
// near Target1; from then on each arrival starts Chase, which waits and flies to where the hero is
// at that moment.
void BeeLv232::ActiveAutoMove() {
    if (_active) return;
    Listen(true, false);
    StopSequence(step_);  // a hop still waiting would take it off its way
    NavAgent* agent = Agent();
    if (!agent || !Target1) return;
    newTarget = Flat(Target1->transform()->position()) + Random::insideUnitCircle() * DistanceRandom;
    Face(newTarget.x);
    Ref<BeeLv232> me(this);
    agent->SetDestination(newTarget, [me](bool found) {
        BeeLv232* bee = me.Get();
        // A failed search leaves _active false, so a later call can try again.
        if (!bee || !found) return;
        bee->_active = true;
        bee->Listen(false, true);
    });
}

void BeeLv232::Reflect(TypeInfo<BeeLv232>& t) {
    ReflectFields(t);
    t.Field("Target1", &BeeLv232::Target1)
        .Field("DelayBetweenPoints", &BeeLv232::DelayBetweenPoints)
        .Field("DistanceRandom", &BeeLv232::DistanceRandom)
        .Op("ActiveAutoMove", &BeeLv232::ActiveAutoMove)
        .Op("WaitAndMove", &BeeLv232::WaitAndMove)
        .Op("WaitAndMovePlayer", &BeeLv232::WaitAndMovePlayer);
}

REGISTER_COMPONENT(BeeLv232);

// ---------------------------------------------------------------------------------------------

void BeeLv233::Awake() { _positionDefault = Flat(transform()->position()); }
void BeeLv233::OnEnable() { Listen(true); }
void BeeLv233::OnDisable() { Listen(false); }

void BeeLv233::Listen(bool on) {
    Ref<BeeLv233> me(this);
    ListenBoth(Agent(), ids_, on, [me] {
        if (BeeLv233* bee = me.Get()) bee->Hop();
    });
}

void BeeLv233::Start() {
    CreatureAnim::Play(CreatureAnim::Skeleton(*this, skeletonAnimation), anim_idle, true);
    Hop();
}

void BeeLv233::Hop() {
    StopSequence(step_);
    step_ = StartSequence(WaitAndMove());
}

Sequence BeeLv233::WaitAndMove() {
    co_await Wait(DelayBetweenPoints);
    // Chosen after the wait, so an aim at the hero uses its position at take-off.
    newTarget = HopTarget(_positionDefault, DistanceRandom, AimAtHeroChance, AimAboveHero);
    FlyTo(newTarget);
}

void BeeLv233::OnSting() {
    // Unsubscribing and stopping the waiting step are both needed: either one left alone would
    // start another hop.
    Listen(false);
    StopSequence(step_);
}

void BeeLv233::OnTriggerEnter2D(Collider2D* other) {
    // The base call keeps the sting working, since this override replaces the base handler.
    BeeChaser::OnTriggerEnter2D(other);
    if (Tagged(other, GameConfig::Fan))
        if (NavAgent* agent = Agent()) agent->SetEnabled(false);
}

void BeeLv233::OnTriggerExit2D(Collider2D* other) {
    if (Tagged(other, GameConfig::Fan)) StartSequence(IEAfterFan());
}

// Switches the agent back on BlownSeconds after the bee leaves the fan. Later hops then centre on
// Target with a radius of 1, or on the old home if there is no Target.
Sequence BeeLv233::IEAfterFan() {
    co_await Wait(BlownSeconds);
    if (Target) _positionDefault = Flat(Target->position());
    DistanceRandom = 1;
    if (NavAgent* agent = Agent()) agent->SetEnabled(true);
}

void BeeLv233::Reflect(TypeInfo<BeeLv233>& t) {
    ReflectFields(t);
    t.Field("Target", &BeeLv233::Target)
        .Field("DelayBetweenPoints", &BeeLv233::DelayBetweenPoints)
        .Field("DistanceRandom", &BeeLv233::DistanceRandom)
        .Op("WaitAndMove", &BeeLv233::WaitAndMove);
}

REGISTER_COMPONENT(BeeLv233);

// ---------------------------------------------------------------------------------------------

void BeeLv38::Awake() { Agent(); }

void BeeLv38::Start() {
    CreatureAnim::Play(CreatureAnim::Skeleton(*this, skeletonAnimation), anim_idle, true);
    NavAgent* agent = Agent();
    if (!agent) return;
    Ref<BeeLv38> me(this);
    arrivedId_ = agent->OnDestinationReached.AddListener([me] {
        BeeLv38* bee = me.Get();
        // The first arrival turns active on and drops the listener, and Update then goes from
        // Target1 to the hero. As active is a reflected field, a bee may also start with it set
        // and skip Target1.
        if (!bee || bee->active) return;
        bee->active = true;
        if (NavAgent* a = bee->Agent()) a->OnDestinationReached.RemoveListener(bee->arrivedId_);
    });
}

void BeeLv38::Update() {
    const HeroController* hero = HeroController::Instance;
    NavAgent* agent = Agent();
    if (OutOfPlay(hero) || !agent) return;
    if (!active) {
        // Set again on each Update, so the bee follows a Target1 that moves.
        if (Target1) agent->SetDestination(Flat(Target1->transform()->position()));
        return;
    }
    Vector2 aim;
    if (HeroAim(aim, AimAbove)) FlyTo(aim);
}

void BeeLv38::Reflect(TypeInfo<BeeLv38>& t) {
    ReflectFields(t);
    t.Field("Target1", &BeeLv38::Target1).Field("active", &BeeLv38::active);
}

REGISTER_COMPONENT(BeeLv38);

// ---------------------------------------------------------------------------------------------

void BeeLv116::Awake() { Agent(); }

// Refuses before a sequence is started. Unlike OutOfPlay it does not test for a dead hero; the
// rules read in BeeAttack still apply afterwards.
bool BeeLv116::StartsSting() const {
    const HeroController* hero = HeroController::Instance;
    return !(BeeAttackFx && BeeAttackFx->activeSelf()) && hero && !hero->IsWin() &&
           hero->HeroState != HeroState::Happy;
}

// Heads for the hero from the first update, with no waypoint, and sets no further destinations
// once the hero is out of play.
void BeeLv116::Update() {
    const HeroController* hero = HeroController::Instance;
    NavAgent* agent = Agent();
    if (OutOfPlay(hero) || !agent) return;
    Vector2 aim;
    if (HeroAim(aim, AimAbove)) FlyTo(aim);
}

void BeeLv116::Reflect(TypeInfo<BeeLv116>& t) { ReflectFields(t); }

REGISTER_COMPONENT(BeeLv116);

}  // namespace tw
