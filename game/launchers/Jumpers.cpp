/*
 * Bounces whatever enters a trampoline's trigger with a listed tag. LevelJumper does the matching,
 * sound and animation, then asks the kind through PushHero() for the hero or Bounce() for another
 * body. The kinds differ in where the vector comes from: a fixed field, a field that a switch
 * rewrites, or the object's own up axis.
 */
#include "game/launchers/Jumpers.h"

#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void LevelJumper::Awake() {
    if (!skeleton) skeleton = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
}

void LevelJumper::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    for (const Ref<Transform>& entry : AddTagTrigger) {
        if (!entry) continue;
        const std::string& tag = entry->gameObject()->tag();
        // The loop does not stop at a match, so two entries with the same tag would push the hero
        // twice.
        if (!other->CompareTag(tag)) continue;
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Spring_active);
        if (skeleton) skeleton->state().SetAnimation(0, animation, false);
        if (tag == GameConfig::Hero) {
            if (HeroController* hero = HeroOf(other)) PushHero(hero);
        } else if (Rigidbody2D* body = other->attachedRigidbody()) {
            body->SetVelocity(Bounce());
        }
    }
}

void LevelJumper::Reflect(TypeInfo<LevelJumper>& t) {
    t.Field("skeleton", &LevelJumper::skeleton)
        .Field("animation", &LevelJumper::animation)
        .Field("AddTagTrigger", &LevelJumper::AddTagTrigger);
}
REGISTER_COMPONENT(LevelJumper);

void JumperLv18::Reflect(TypeInfo<JumperLv18>& t) {
    t.Base<LevelJumper>().Field("AddVeclocity", &JumperLv18::AddVeclocity);
}
REGISTER_COMPONENT(JumperLv18);

void JumperLv65::SetForce(bool t) {
    // Until the first call, AddVeclocity keeps the value it was set up with.
    AddVeclocity = t ? force1 : force2;
}

void JumperLv65::Reflect(TypeInfo<JumperLv65>& t) {
    t.Base<LevelJumper>()
        .Field("AddVeclocity", &JumperLv65::AddVeclocity)
        .Field("force1", &JumperLv65::force1)
        .Field("force2", &JumperLv65::force2)
        .Op("SetForce", &JumperLv65::SetForce);
}
REGISTER_COMPONENT(JumperLv65);

Vector2 JumperLv70::Bounce() const {
    const Vector3 up = transform()->up();
    // With force 3, an upright trampoline gives (0, 3) and one turned 90° counter-clockwise gives
    // (-3, 0).
    return Vector2{up.x, up.y} * force;
}

void JumperLv70::Reflect(TypeInfo<JumperLv70>& t) {
    t.Base<LevelJumper>().Field("force", &JumperLv70::force);
}
REGISTER_COMPONENT(JumperLv70);

}  // namespace tw
