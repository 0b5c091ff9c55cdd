/*
 * Sends both trigger and solid contacts through Touch, which chooses a sequence by the tag of what
 * was met. The hero leads to the shared MonsterBite, a monster to a short grilling of its own.
 * Both sequences are also registered by name in Reflect, so they can start without Touch.
 */
#include "game/monsters/Enemy_BBQ.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/monsters/MonsterActions.h"
#include "game/services/SoundManager.h"

namespace tw {

using namespace monsters;

namespace {
constexpr float GrillSeconds = 1.0f;
}

void Enemy_BBQ::Awake() {
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
    collider_ = gameObject()->GetComponent<Collider2D>();
}

void Enemy_BBQ::Start() { Loop(skeletonAnimation, idle); }

void Enemy_BBQ::OnTriggerEnter2D(Collider2D* other) { Touch(other); }
void Enemy_BBQ::OnCollisionEnter2D(const Collision2D& collision) { Touch(collision.collider); }

void Enemy_BBQ::Touch(Collider2D* other) {
    const HeroController* hero = HeroController::Instance;
    if (Tagged(other, GameConfig::Hero)) {
        // The flag is tested here but set in AttackMonster only once the hero proves to be in
        // play, so a refused attempt does not use up the bite.
        if (hero && !hero->IsLock && !biting_) StartSequence(AttackMonster());
    } else if (Tagged(other, GameConfig::Monster)) {
        // Prefers the object that carries the body, so a collider on a child still removes the
        // whole monster.
        Rigidbody2D* body = other->attachedRigidbody();
        (body ? body->gameObject() : other->gameObject())->SetActive(false);
        StartSequence(AttackMonsterBBQ());
    }
}

Sequence Enemy_BBQ::AttackMonster() {
    HeroController* hero = HeroController::Instance;
    if (HeroOutOfPlay(hero)) {
        Loop(skeletonAnimation, idle);
        co_return;
    }
    biting_ = true;
    // The null body means there is no velocity for MonsterBite to stop.
    const Bite bite{skeletonAnimation, collider_, FxAttack, nullptr, idle};
    co_await MonsterBite(transform(), bite);
}

Sequence Enemy_BBQ::AttackMonsterBBQ() {
    Play(&SoundManager::Beehit);
    // The zero vector is never used as a place: ShowEffect returns at once on a null effect.
    ShowEffect(FxBBQ, FxBBQ ? FxBBQ->transform()->position() : Vector3{});
    co_await Wait(GrillSeconds);
    ShowSkeleton(skeletonAnimation, true);
    ShowHeroSkeleton(true);
    Loop(skeletonAnimation, action);
}

void Enemy_BBQ::Reflect(TypeInfo<Enemy_BBQ>& t) {
    t.Field("skeletonAnimation", &Enemy_BBQ::skeletonAnimation)
        .Field("idle", &Enemy_BBQ::idle)
        .Field("action", &Enemy_BBQ::action)
        .Field("FxAttack", &Enemy_BBQ::FxAttack)
        .Field("FxBBQ", &Enemy_BBQ::FxBBQ)
        .Op("AttackMonster", &Enemy_BBQ::AttackMonster)
        .Op("AttackMonsterBBQ", &Enemy_BBQ::AttackMonsterBBQ);
}

REGISTER_COMPONENT(Enemy_BBQ);

}  // namespace tw
