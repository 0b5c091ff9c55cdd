/*
 * Drives a small monster that kills the hero on touch, burns in lava or fire and can be made to
 * jump. Trigger and collision contacts both end in Touch, which picks biting or burning by the
 * other object's tag. Once burning sets isDie, later touches and jumps are ignored. A jump is a
 * velocity, an animation and a timer that clears isJump.
 */
#include "game/creatures/MonsterBase.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/creatures/CreatureDeath.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw {

void MonsterBase::Reflect(TypeInfo<MonsterBase>& t) {
    t.Field("isJump", &MonsterBase::isJump).Op("MonsterJump", &MonsterBase::MonsterJump);
}

REGISTER_COMPONENT(MonsterBase);

void MonsterSmall::Awake() {
    if (!body) body = gameObject()->GetComponent<Rigidbody2D>();
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
}

void MonsterSmall::Start() {
    if (skeletonAnimation) skeletonAnimation->state().SetAnimation(0, anim_idle, true);
}

void MonsterSmall::OnTriggerEnter2D(Collider2D* other) {
    if (other) Touch(other->gameObject());
}

void MonsterSmall::OnCollisionEnter2D(const Collision2D& collision) {
    Touch(collision.gameObject);
}

void MonsterSmall::Touch(GameObject* other) {
    if (!other || isDie) return;
    if (other->CompareTag(std::string(GameConfig::Hero))) Bite();
    else if (other->CompareTag(std::string(GameConfig::Lava)) || other->CompareTag(std::string(GameConfig::Fire))) Burn();
}

void MonsterSmall::Bite() {
    HeroController* hero = HeroController::Instance;
    // A shielded hero, or one that has already won, is left unhurt and the monster carries on.
    if (hero && !hero->IsShield && !hero->IsWin()) hero->KillByMonter();
}

// Held where the hazard caught it (a thrown monster would otherwise sink out of sight under the
// lava) while it burns in the smoke; removed when the burn animation ends, at once without one.
void MonsterSmall::Burn() {
    // Set first, so that a second hazard contact cannot start the smoke and the vanishing again.
    isDie = true;
    isJump = false;
    StopSequence(jumpEnd_);
    if (body) {
        // A kinematic body ignores gravity but still moves by its velocity, so the speed is zeroed
        // as well.
        body->SetVelocity(Vector2::zero());
        body->SetBodyType(RigidbodyType2D::Kinematic);
    }
    if (auto* agent = gameObject()->GetComponent<NavAgent>()) agent->SetEnabled(false);  // a wandering one stops too
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Fire_Start);
    creatures::LavaSmokeAt(transform()->position());
    creatures::VanishAfter(gameObject(), skeletonAnimation, anim_burn);
}

void MonsterSmall::MonsterJump(Vector2 jump) {
    if (isDie) return;
    if (body) body->SetVelocity(jump);
    isJump = true;
    if (skeletonAnimation) {
        skeletonAnimation->state().SetAnimation(0, anim_jump, false);
        // Queued behind the jump, so the monster returns to idle by itself.
        skeletonAnimation->state().AddAnimation(0, anim_idle, true, 0);
    }
    // Each jump gets a full JumpSeconds of its own; the timer of an earlier one would otherwise
    // clear isJump in the middle of it.
    StopSequence(jumpEnd_);
    jumpEnd_ = StartSequence(IEJumpEnd());
}

Sequence MonsterSmall::IEJumpEnd() {
    // isJump follows this clock, not a landing or the end of the animation.
    co_await Wait(JumpSeconds);
    isJump = false;
}

void MonsterSmall::Reflect(TypeInfo<MonsterSmall>& t) {
    t.Base<MonsterBase>()
        .Field("body", &MonsterSmall::body)
        .Field("skeletonAnimation", &MonsterSmall::skeletonAnimation)
        .Field("anim_idle", &MonsterSmall::anim_idle)
        .Field("anim_jump", &MonsterSmall::anim_jump)
        .Field("anim_burn", &MonsterSmall::anim_burn)
        .Field("isDie", &MonsterSmall::isDie);
}

REGISTER_COMPONENT(MonsterSmall);

}  // namespace tw
