#include "game/mechanisms/SpringDefault.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void SpringDefault::Awake() {
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
    if (!pushCollider) pushCollider = gameObject()->GetComponentInChildren<BoxCollider2D>(true);
    if (pushCollider) pushCollider->SetEnabled(false);
}

void SpringDefault::SpringActive() {
    if (_active) return;
    _active = true;
    if (skeletonAnimation) skeletonAnimation->state().SetAnimation(0, SpringAction, false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Spring_active);
    StartSequence(SetActiveColider());
}

Sequence SpringDefault::SetActiveColider() {
    if (pushCollider) pushCollider->SetEnabled(true);
    co_await Wait(PushSeconds);
    if (pushCollider) pushCollider->SetEnabled(false);
    co_await Wait(RestSeconds);
    _active = false;
}

void SpringDefault::Reflect(TypeInfo<SpringDefault>& t) {
    t.Field("SpringAction", &SpringDefault::SpringAction)
        .Field("skeletonAnimation", &SpringDefault::skeletonAnimation)
        .Field("pushCollider", &SpringDefault::pushCollider)
        .Field("_active", &SpringDefault::_active)
        .Op("SpringActive", &SpringDefault::SpringActive)
        .Op("SetActiveColider", &SpringDefault::SetActiveColider);
}

REGISTER_COMPONENT(SpringDefault);

}  // namespace tw
