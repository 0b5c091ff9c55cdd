/*
 * Runs the hero through a timed sequence when it walks into the coffin: locked, hidden, then shown
 * again with the mummy look. OnTriggerEnter2D starts the CoffinAbsorb sequence and keeps its
 * handle, which blocks a second start while it runs; CoffinDone, set at the very end, blocks later
 * ones. From contact to release takes 0.6 + 2.0 + 1.2 = 3.8 seconds.
 */
#include "game/fluids/CoffinController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/fluids/FluidContact.h"
#include "game/hero/HeroController.h"

namespace tw {

void CoffinController::Awake() {
    if (!_skeletonAnimation) _skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
}

void CoffinController::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !fluids::Tagged(other->gameObject(), GameConfig::Hero)) return;
    // The hero's two capsules both touch the coffin: one swallowing at a time.
    if (running_.IsRunning()) return;
    running_ = StartSequence(CoffinAbsorb());
}

void CoffinController::Play(const std::string& name) {
    if (SkeletonAnimation* skeleton = _skeletonAnimation.Get()) skeleton->state().SetAnimation(0, name, false);
}

Sequence CoffinController::CoffinAbsorb() {
    if (CoffinDone) co_return;
    HeroController* hero = HeroController::Instance;
    if (!hero) co_return;
    // The hero can be destroyed during a wait, so it is held through a Ref and tested again before
    // later use; if it is gone, the sequence ends with CoffinDone still false.
    Ref<HeroController> held = hero;
    // Stop the walk before locking: a locked hero ignores AutoStop and would slide on through.
    hero->AutoStop();
    hero->IsLock = true;
    hero->ChangeState(HeroState::Idle2);
    Play(Absorb);
    co_await Wait(SwallowSeconds);
    if (!held) co_return;
    // Only the skeleton's object is switched off, so the hero's own object stays active while
    // inside.
    if (held->skeletonAnimation) held->skeletonAnimation->gameObject()->SetActive(false);
    co_await Wait(InsideSeconds);
    Play(Push);
    co_await Wait(PushSeconds);
    if (!held) co_return;
    Transform* ht = held->transform();
    const Vector3 s = ht->localScale();
    ht->SetLocalScale({std::fabs(s.x), s.y, s.z});
    held->IsLock = false;
    if (held->skeletonAnimation) held->skeletonAnimation->gameObject()->SetActive(true);
    held->InitSkinMummies();
    CoffinDone = true;
}

void CoffinController::Reflect(TypeInfo<CoffinController>& t) {
    t.Field("CoffinDone", &CoffinController::CoffinDone)
        .Field("_skeletonAnimation", &CoffinController::_skeletonAnimation)
        .Field("Absorb", &CoffinController::Absorb)
        .Field("Push", &CoffinController::Push)
        .Op("CoffinAbsorb", &CoffinController::CoffinAbsorb);
}
REGISTER_COMPONENT(CoffinController);

}  // namespace tw
