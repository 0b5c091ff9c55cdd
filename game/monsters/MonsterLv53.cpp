/*
 * Runs a stream of pooled walkers and the spawner that sends them out. A walker sets its
 * horizontal velocity at each physics step until a pipe sets IsLock; leaving the pipe clears it,
 * and ground returns the object to the pool. Since objects are reused, OnEnable resets what the
 * last run left behind. The spawner asks SpawnMonter once per period, and that method decides
 * whether a walker is due.
 */
#include "game/monsters/MonsterLv53.h"

#include "engine/core/GameObject.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/monsters/MonsterActions.h"

namespace tw {

using namespace monsters;

void MonsterLv53::Awake() {
    if (!_rigidbody2D) _rigidbody2D = gameObject()->GetComponent<Rigidbody2D>();
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
}

void MonsterLv53::OnEnable() {
    IsLock = false;
    currentVelocity = Vector2::zero();
    Stop(_rigidbody2D);  // a reused walker leaves the pool at rest
    // On first use OnEnable comes before Start, which then begins the animation. A reused walker
    // gets no second Start, so its walk has to begin here.
    if (started_) Loop(skeletonAnimation, Walk);
}

void MonsterLv53::Start() {
    started_ = true;
    Loop(skeletonAnimation, Walk);
}

void MonsterLv53::FixedUpdate() {
    if (IsLock) return;
    // Written again at each step, so a knock or friction does not slow the walk for long.
    WalkAlong(_rigidbody2D, SpeedMove * Facing(transform()));
}

// Pipes and ground may be solid or triggers: either touch counts.
void MonsterLv53::OnTriggerEnter2D(Collider2D* other) { Touch(other); }
void MonsterLv53::OnTriggerExit2D(Collider2D* other) { Leave(other); }
void MonsterLv53::OnCollisionEnter2D(const Collision2D& collision) { Touch(collision.collider); }
void MonsterLv53::OnCollisionExit2D(const Collision2D& collision) { Leave(collision.collider); }

void MonsterLv53::Touch(Collider2D* other) {
    if (Tagged(other, GameConfig::PiPe)) {
        IsLock = true;
        // The vertical speed is kept, so a held walker can still fall or rise in the pipe.
        StopHorizontally(_rigidbody2D);
    } else if (Tagged(other, GameConfig::Ground) && gameObject()->activeInHierarchy()) {
        // The active test above makes a second ground contact harmless: once despawned, the object
        // is no longer returned twice.
        Pool::Despawn(gameObject());
    }
}

void MonsterLv53::Leave(Collider2D* other) {
    if (!Tagged(other, GameConfig::PiPe)) return;
    IsLock = false;
    // Clears the vertical speed too; the next physics step sets the walk again.
    Stop(_rigidbody2D);
}

void MonsterLv53::Reflect(TypeInfo<MonsterLv53>& t) {
    t.Field("skeletonAnimation", &MonsterLv53::skeletonAnimation)
        .Field("Walk", &MonsterLv53::Walk)
        .Field("Die", &MonsterLv53::Die)
        .Field("Idle", &MonsterLv53::Idle)
        .Field("Attack", &MonsterLv53::Attack)
        .Field("_rigidbody2D", &MonsterLv53::_rigidbody2D)
        .Field("SpeedMove", &MonsterLv53::SpeedMove)
        .Field("IsLock", &MonsterLv53::IsLock)
        .Field("currentVelocity", &MonsterLv53::currentVelocity);
}

REGISTER_COMPONENT(MonsterLv53);

void SpawnMonsterLv53::Start() { StartSequence(SpawnForever()); }

Sequence SpawnMonsterLv53::SpawnForever() {
    // The loop has no end of its own: with the hero out of play it keeps ticking and SpawnMonter
    // does nothing.
    for (;;) {
        SpawnMonter();
        co_await Wait(Period);
    }
}

void SpawnMonsterLv53::SpawnMonter() {
    if (HeroOutOfPlay(HeroController::Instance) || Monster53.empty()) return;
    // Spawned without rotation, so the direction of the walk comes from the sign of the walker's
    // scale.
    Pool::Spawn(Monster53, transform()->position(), Quaternion::identity());
}

void SpawnMonsterLv53::Reflect(TypeInfo<SpawnMonsterLv53>& t) {
    t.Field("Monster53", &SpawnMonsterLv53::Monster53).Op("SpawnMonter", &SpawnMonsterLv53::SpawnMonter);
}

REGISTER_COMPONENT(SpawnMonsterLv53);

}  // namespace tw
