#include "game/creatures/MonsterBase.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"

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
    if (other && other->CompareTag(std::string(GameConfig::Hero))) Bite();
}

void MonsterSmall::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(std::string(GameConfig::Hero))) Bite();
}

void MonsterSmall::Bite() {
    HeroController* hero = HeroController::Instance;
    if (hero && !hero->IsShield && !hero->IsWin()) hero->KillByMonter();
}

void MonsterSmall::MonsterJump(Vector2 jump) {
    if (body) body->SetVelocity(jump);
    isJump = true;
    if (skeletonAnimation) {
        skeletonAnimation->state().SetAnimation(0, anim_jump, false);
        skeletonAnimation->state().AddAnimation(0, anim_idle, true, 0);
    }
    StopSequence(jumpEnd_);
    jumpEnd_ = StartSequence(IEJumpEnd());
}

Sequence MonsterSmall::IEJumpEnd() {
    co_await Wait(JumpSeconds);
    isJump = false;
}

void MonsterSmall::Reflect(TypeInfo<MonsterSmall>& t) {
    t.Base<MonsterBase>()
        .Field("body", &MonsterSmall::body)
        .Field("skeletonAnimation", &MonsterSmall::skeletonAnimation)
        .Field("anim_idle", &MonsterSmall::anim_idle)
        .Field("anim_jump", &MonsterSmall::anim_jump);
}

REGISTER_COMPONENT(MonsterSmall);

}  // namespace tw
