/*
 * Lets a bubble pick up a passenger, carry it upward and let go when spikes touch it. A contact
 * reaches TryCatch, where the concrete bubble chooses what it accepts; the passenger is placed and
 * parented, the bubble lifted, and FinishCatch starts the rise, which Update drives through the
 * body's velocity while IsUp is set. Spikes lead to Pop, which goes through Release and Burst
 * before the bubble is reset or destroyed. heroController and LockedObject record who is aboard:
 * the catch code tests them to refuse passengers, and Release clears them.
 */
#include "game/fluids/Bubbles.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/fluids/FluidContact.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw {

using fluids::Tagged;

namespace {
// Looks on the object itself, then on its direct parent and no higher. On null the callers return
// before changing the bubble, so a tagged object without a lock component is ignored.
tw::LockedObject* HoldableOf(GameObject* other) {
    if (!other) return nullptr;
    if (auto* held = other->GetComponent<tw::LockedObject>()) return held;
    // A collider on a child of the object (its body's object holds the lock).
    Transform* parent = other->transform()->parent();
    return parent ? parent->gameObject()->GetComponent<tw::LockedObject>() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared steps

void BubbleCarrier::FetchParts() {
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
    if (!_rigidbody2D) _rigidbody2D = GetComponent<Rigidbody2D>();
}

void BubbleCarrier::Update() {
    if (!IsUp) return;
    // The velocity is written again on every update, so what gravity or a push did to the dynamic
    // body since the last one does not build up.
    if (Rigidbody2D* body = _rigidbody2D.Get()) body->SetVelocity(RiseVelocity());
}

void BubbleCarrier::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    if (Tagged(other->gameObject(), GameConfig::SharpLv7)) {
        Pop();
        return;
    }
    TryCatch(other->gameObject());
}

void BubbleCarrier::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
    if (Tagged(other, GameConfig::SharpLv7)) Pop();
}

void BubbleCarrier::BeginCarry() {
    if (BoxStand) BoxStand->SetActive(true);
    if (Rigidbody2D* body = _rigidbody2D.Get()) body->SetBodyType(RigidbodyType2D::Dynamic);
    Vector3 p = transform()->position();
    p.y += LiftOnCatch;
    transform()->SetPosition(p);
}

// The caller records heroController; this only places the hero. The turn drops the sign of the
// scale, x -1.2 becoming 1.2, and comes before SetParent, after which localScale would be relative
// to the bubble.
void BubbleCarrier::PlaceHero(HeroController* hero, bool faceRight) {
    Transform* ht = hero->transform();
    if (faceRight) {
        const Vector3 s = ht->localScale();
        ht->SetLocalScale({std::fabs(s.x), s.y, s.z});
    }
    hero->LockMoveAnimOff();
    const Vector3 at = PossHero ? PossHero->position() : transform()->position();
    ht->SetPosition({at.x, at.y, ht->position().z});
    ht->SetParent(transform(), true);
}

// Unlike PlaceHero, this records the passenger itself. The tw:: prefix is needed because the
// member LockedObject hides the class of that name here.
void BubbleCarrier::PlaceObject(tw::LockedObject* object, Vector3 at) {
    LockedObject = object;
    Transform* ot = object->transform();
    ot->SetPosition({at.x, at.y, ot->position().z});
    ot->SetParent(transform(), true);
    object->LockObject();
}

void BubbleCarrier::StartRising() {
    IsUp = true;
}

void BubbleCarrier::FinishCatch() {
    fluids::PlayClip(&SoundManager::Creatbubble);
    StartRising();
    PlayOnce(move);
}

// Release must come before Destroy: the passengers are children of the bubble and would be
// destroyed with it.
void BubbleCarrier::PopAndVanish() {
    fluids::PlayClip(&SoundManager::balloon_splash);
    Release(true);
    Burst();
    Destroy(gameObject());
}

void BubbleCarrier::PlayOnce(const std::string& name) {
    if (SkeletonAnimation* skeleton = skeletonAnimation.Get(); skeleton && !name.empty())
        skeleton->state().SetAnimation(0, name, false);
}

// Either passenger may be absent, so an empty bubble can pop too. The hero is unparented here,
// while the object's parent is left to its own UnLockObject, as in RockBallLv156.
void BubbleCarrier::Release(bool heroWhole) {
    if (HeroController* hero = heroController.Get()) {
        hero->UnLockMove();
        hero->transform()->SetParent(nullptr, true);
        if (heroWhole) {
            if (hero->BoxStand) hero->BoxStand->SetActive(true);
            if (CapsuleCollider2D* trigger = hero->_capsuleCollider2DTrigger.Get()) {
                trigger->SetEnabled(false);
                trigger->SetEnabled(true);
            }
        }
        heroController = nullptr;
    }
    if (tw::LockedObject* held = LockedObject.Get()) {
        held->UnLockObject();
        LockedObject = nullptr;
    }
}

// Stops the body and makes it kinematic so that gravity does not pull it down; the next BeginCarry
// makes it dynamic again.
void BubbleCarrier::Burst() {
    if (Rigidbody2D* body = _rigidbody2D.Get()) {
        body->SetVelocity(Vector2::zero());
        body->SetBodyType(RigidbodyType2D::Kinematic);
    }
    fluids::SpawnEffect(&GameManager::FxBreakBubble, transform()->position(), PopEffectSeconds);
}

void BubbleCarrier::Reflect(TypeInfo<BubbleCarrier>& t) {
    t.Field("SpeedMove", &BubbleCarrier::SpeedMove)
        .Field("PossHero", &BubbleCarrier::PossHero)
        .Field("BoxStand", &BubbleCarrier::BoxStand)
        .Field("skeletonAnimation", &BubbleCarrier::skeletonAnimation)
        .Field("move", &BubbleCarrier::move)
        .Field("_rigidbody2D", &BubbleCarrier::_rigidbody2D)
        .Field("IsUp", &BubbleCarrier::IsUp);
}
REGISTER_COMPONENT(BubbleCarrier);

// ---------------------------------------------------------------------------------------------
// BubbleLv7

void BubbleLv7::Awake() {
    FetchParts();
    if (Collider2D* c = catcher.Get()) c->SetEnabled(false);
    if (BoxStand) BoxStand->SetActive(false);
    possStart = transform()->position();
    localScaleStart = transform()->localScale();
}

void BubbleLv7::Arm() {
    if (Collider2D* c = catcher.Get()) c->SetEnabled(true);
}

void BubbleLv7::TryCatch(GameObject* other) {
    // One passenger at a time: the hero's two capsules both touch the bubble.
    if (heroController || LockedObject) return;
    if (Tagged(other, GameConfig::Hero)) {
        HeroController* hero = HeroController::Instance;
        if (!hero || hero->IsDie()) return;
        heroController = hero;
        // The bubble jumps first and the hero is then placed; the monster below is placed first
        // and is lifted along as a child.
        BeginCarry();
        PlaceHero(hero, true);
    } else if (Tagged(other, GameConfig::Monster)) {
        tw::LockedObject* monster = HoldableOf(other);
        if (!monster) return;
        PlaceObject(monster, PossHero ? PossHero->position() : transform()->position());
        BeginCarry();
    } else {
        return;
    }
    FinishCatch();
}

// The sound test has to precede Release, which clears heroController. Release and Burst in turn
// precede ResetBubble, since the passenger must be let go and the effect shown where the bubble
// popped, not at its starting place.
void BubbleLv7::Pop() {
    if (heroController) fluids::PlayClip(&SoundManager::balloon_splash);
    Release(false);
    Burst();
    ResetBubble();
}

void BubbleLv7::ResetBubble() {
    fluids::PlayClip(&SoundManager::Creatbubble);
    if (Rigidbody2D* body = _rigidbody2D.Get()) body->SetVelocity(Vector2::zero());
    transform()->SetPosition(possStart);
    // Without this, Update would keep driving the bubble upward from its starting place.
    IsUp = false;
    PlayOnce(idle);
    // A regrowth still running from an earlier reset would go on writing the scale. With a
    // starting scale of 1 the bubble drops to 0.3 and grows back to 1 in 0.3 seconds.
    tweenScale.Kill();
    transform()->SetLocalScale(localScaleStart * RegrowFrom);
    tweenScale = Tweens::Scale(transform(), localScaleStart, RegrowSeconds);
    if (Collider2D* c = catcher.Get()) c->SetEnabled(false);
    if (BoxStand) BoxStand->SetActive(false);
}

void BubbleLv7::Reflect(TypeInfo<BubbleLv7>& t) {
    t.Base<BubbleCarrier>()
        .Field("anim_action", &BubbleLv7::anim_action)
        .Field("idle", &BubbleLv7::idle)
        .Field("catcher", &BubbleLv7::catcher)
        .Op("Arm", &BubbleLv7::Arm)
        .Op("ResetBubble", &BubbleLv7::ResetBubble);
}
REGISTER_COMPONENT(BubbleLv7);

// ---------------------------------------------------------------------------------------------
// BubbleLv156

void BubbleLv156::Awake() {
    FetchParts();
    // A bubble whose IsUp is already set when created keeps its surface, as it rises from the
    // start.
    if (!IsUp && BoxStand) BoxStand->SetActive(false);
    possStart = transform()->position();
    localScaleStart = transform()->localScale();
}

void BubbleLv156::TryCatch(GameObject* other) {
    if (Tagged(other, GameConfig::Hero)) {
        if (heroController || LockedObject) return;
        HeroController* hero = HeroController::Instance;
        if (!hero) return;
        heroController = hero;  // recorded before the death test, as the design has it
        if (hero->IsDie()) return;
        BeginCarry();
        PlaceHero(hero, false);
        // Release(true) switches this back on when the bubble pops, so the two must stay paired.
        if (hero->BoxStand) hero->BoxStand->SetActive(false);
    } else if (Tagged(other, GameConfig::RockBall)) {
        if (heroController || LockedObject) return;
        tw::LockedObject* rock = HoldableOf(other);
        if (!rock) return;
        PlaceObject(rock, transform()->position());
        BeginCarry();
    } else {
        return;
    }
    FinishCatch();
}

void BubbleLv156::Pop() {
    PopAndVanish();
}

void BubbleLv156::Reflect(TypeInfo<BubbleLv156>& t) {
    t.Base<BubbleCarrier>().Field("anim_action", &BubbleLv156::anim_action).Field("idle", &BubbleLv156::idle);
}
REGISTER_COMPONENT(BubbleLv156);

// ---------------------------------------------------------------------------------------------
// BubbleLv68 and BubbleLv307

void BubbleLv68::Awake() {
    FetchParts();
    if (!IsUp && BoxStand) BoxStand->SetActive(false);
}

void BubbleLv68::TryCatch(GameObject* other) {
    // Taken before BeginCarry moves the bubble: the object is placed at the unlifted point and
    // then goes up with the bubble as its child.
    const Vector3 hold = PossHero ? PossHero->position() : transform()->position();
    if (Tagged(other, GameConfig::Hero)) {
        // Only the hero's place is tested, so the hero can join an object already aboard, even a
        // rock ball; the reverse order is refused below.
        if (heroController) return;
        HeroController* hero = HeroController::Instance;
        if (!hero) return;
        heroController = hero;  // recorded before the death test, as the design has it
        if (hero->IsDie()) return;
        BeginCarry();
        PlaceHero(hero, true);
        if (hero->BoxStand) hero->BoxStand->SetActive(false);
    } else if (Tagged(other, GameConfig::Monster) || Tagged(other, GameConfig::BoxWood) ||
               Tagged(other, GameConfig::Treasure) || (Tagged(other, GameConfig::RockBall) && !heroController)) {
        // Beside the hero, but one object at a time.
        if (LockedObject) return;
        tw::LockedObject* object = HoldableOf(other);
        if (!object) return;
        PlaceObject(object, hold);
        BeginCarry();
    } else {
        return;
    }
    FinishCatch();
}

void BubbleLv68::Pop() {
    PopAndVanish();
}

void BubbleLv68::Reflect(TypeInfo<BubbleLv68>& t) {
    t.Base<BubbleCarrier>();
}
REGISTER_COMPONENT(BubbleLv68);

void BubbleLv307::StartRising() {
    StartSequence(StartMove());
}

// The direction's y runs from -1 to 1 in steps of 0.1, one every 0.1 seconds, and RiseVelocity
// multiplies it by SpeedMove. At SpeedMove 1 the bubble sinks about half a unit in the first
// second, then turns and speeds up to its full rise. IsUp is set first, as Update moves nothing
// without it.
Sequence BubbleLv307::StartMove() {
    IsUp = true;
    _directMove = {0, -1};
    while (_directMove.y < 1) {
        co_await Wait(TurnStep);
        _directMove.y = std::fmin(1.0f, _directMove.y + TurnStep);
    }
}

void BubbleLv307::Reflect(TypeInfo<BubbleLv307>& t) {
    t.Base<BubbleLv68>().Field("_directMove", &BubbleLv307::_directMove).Op("StartMove", &BubbleLv307::StartMove);
}
REGISTER_COMPONENT(BubbleLv307);

// ---------------------------------------------------------------------------------------------
// RockBallLv156

void RockBallLv156::Awake() {
    if (!_rigidbody2D) _rigidbody2D = GetComponent<Rigidbody2D>();
    if (!_collider2D) _collider2D = GetComponent<Collider2D>();
}

// A kinematic body with no velocity can follow the bubble as its child, and the disabled collider
// keeps the ball from touching anything on the way.
void RockBallLv156::LockObject() {
    tw::LockedObject::LockObject();
    if (Rigidbody2D* body = _rigidbody2D.Get()) {
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetVelocity(Vector2::zero());
    }
    if (Collider2D* c = _collider2D.Get()) c->SetEnabled(false);
}

// The collider comes back last, once the ball is dynamic and free of the bubble. Unparenting here
// also keeps the ball alive when PopAndVanish destroys the bubble.
void RockBallLv156::UnLockObject() {
    tw::LockedObject::UnLockObject();
    if (Rigidbody2D* body = _rigidbody2D.Get()) body->SetBodyType(RigidbodyType2D::Dynamic);
    transform()->SetParent(nullptr, true);
    if (Collider2D* c = _collider2D.Get()) c->SetEnabled(true);
}

void RockBallLv156::Reflect(TypeInfo<RockBallLv156>& t) {
    t.Base<tw::LockedObject>()
        .Field("_rigidbody2D", &RockBallLv156::_rigidbody2D)
        .Field("_collider2D", &RockBallLv156::_collider2D);
}
REGISTER_COMPONENT(RockBallLv156);

}  // namespace tw
