/*
 * Fires a spring: plays the release animation and sound, enables the push collider for a short
 * time and throws the monsters standing in its area. SpringActive is the entry point, and _active
 * locks it until the timed sequence has finished both waits. Monsters get a set launch velocity
 * through MonsterJump.
 */
#include "game/mechanisms/SpringDefault.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/creatures/MonsterBase.h"
#include "game/services/SoundManager.h"

namespace tw {

void SpringDefault::Awake() {
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
    if (!pushCollider) pushCollider = gameObject()->GetComponentInChildren<BoxCollider2D>(true);
    // Off at rest, so the pad pushes nothing until a release.
    if (pushCollider) pushCollider->SetEnabled(false);
}

void SpringDefault::SpringActive() {
    if (_active) return;
    _active = true;
    if (skeletonAnimation) skeletonAnimation->state().SetAnimation(0, SpringAction, false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Spring_active);
    StartSequence(SetActiveColider());
    ThrowMonsters();
}

void SpringDefault::ThrowMonsters() {
    // Both components must be zero to skip the throw; a purely vertical launch such as (0, 8)
    // still counts.
    if (!pushCollider || (MonsterLaunch.x == 0 && MonsterLaunch.y == 0)) return;
    const Rect area = pushCollider->bounds();
    for (Collider2D* c : Physics2D::OverlapBoxAll(area.center(), area.size(), 0)) {
        if (!c->CompareTag(std::string(GameConfig::Monster))) continue;
        Rigidbody2D* body = c->attachedRigidbody();
        // The tag is checked on the collider's object, but MonsterBase is sought on the body's
        // object, since a collider may sit on a child.
        GameObject* owner = body ? body->gameObject() : c->gameObject();
        if (auto* monster = owner->GetComponent<MonsterBase>()) monster->MonsterJump(MonsterLaunch);
    }
}

Sequence SpringDefault::SetActiveColider() {
    if (pushCollider) pushCollider->SetEnabled(true);
    co_await Wait(PushSeconds);
    if (pushCollider) pushCollider->SetEnabled(false);
    // The push has ended, but _active stays set through this rest: 0.3 s + 0.3 s = 0.6 s before
    // the next release.
    co_await Wait(RestSeconds);
    _active = false;
}

void SpringDefault::Reflect(TypeInfo<SpringDefault>& t) {
    t.Field("SpringAction", &SpringDefault::SpringAction)
        .Field("skeletonAnimation", &SpringDefault::skeletonAnimation)
        .Field("pushCollider", &SpringDefault::pushCollider)
        .Field("_active", &SpringDefault::_active)
        .Field("MonsterLaunch", &SpringDefault::MonsterLaunch)
        .Op("SpringActive", &SpringDefault::SpringActive)
        .Op("SetActiveColider", &SpringDefault::SetActiveColider);
}

REGISTER_COMPONENT(SpringDefault);

}  // namespace tw
