/*
 * Decides the fate of single lava, water and leaf bodies from the tag of whatever touches them,
 * and scatters a heap of copies when a level starts. The contact handlers keep no state between
 * calls: a reaction either swaps which of two objects is shown or destroys the body, so the
 * outcome depends on the tags and the fields set on the component.
 */
#include "game/fluids/LiquidBlobs.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/fluids/FluidContact.h"
#include "game/services/SoundManager.h"

namespace tw {

using fluids::Tagged;

// Cooling only swaps the two looks and leaves this component running, so a cooled blob with
// DestroyCollisionGround set is still destroyed when it later meets the ground.
void LavaLevel66::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (Tagged(other, GameConfig::Water) || Tagged(other, GameConfig::RockLava)) {
        if (Lava) Lava->SetActive(false);
        if (Rock) Rock->SetActive(true);
    } else if (Tagged(other, GameConfig::Ground) && DestroyCollisionGround) {
        Destroy(gameObject());
    }
}

void LavaLevel66::Reflect(TypeInfo<LavaLevel66>& t) {
    t.Field("Rock", &LavaLevel66::Rock)
        .Field("Lava", &LavaLevel66::Lava)
        .Field("DestroyCollisionGround", &LavaLevel66::DestroyCollisionGround);
}
REGISTER_COMPONENT(LavaLevel66);

void WaterLevel66::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (Tagged(other, GameConfig::Lava) || Tagged(other, GameConfig::RockLava) || Tagged(other, GameConfig::Ground))
        Destroy(gameObject());
}

void WaterLevel66::Reflect(TypeInfo<WaterLevel66>&) {}
REGISTER_COMPONENT(WaterLevel66);

void Laves_ballLv18::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !Tagged(other->gameObject(), GameConfig::Lava)) return;
    fluids::PlayClip(&SoundManager::lava_hit_water);
    fluids::SpawnEffect(&GameManager::FxSmokeLava, transform()->position(), SmokeSeconds);
    Destroy(gameObject());
}

void Laves_ballLv18::Reflect(TypeInfo<Laves_ballLv18>&) {}
REGISTER_COMPONENT(Laves_ballLv18);

// The copies differ only in x: an original at x = 4 gives copies between 3 and 5, all at its own
// height and depth. A Count of zero or less makes none.
void LavaBinLv66::Start() {
    GameObject* original = Object.Get();
    if (!original) return;
    const Vector3 at = original->transform()->position();
    for (int i = 0; i < Count; ++i) {
        GameObject* copy = Instantiate(original, {at.x + Random::Range(-1.0f, 1.0f), at.y, at.z}, Quaternion::identity());
        // The original is usually inactive, so the copy is switched on explicitly; the original
        // keeps its own state.
        if (copy) copy->SetActive(true);
    }
}

void LavaBinLv66::Reflect(TypeInfo<LavaBinLv66>& t) {
    t.Field("Count", &LavaBinLv66::Count).Field("Object", &LavaBinLv66::Object);
}
REGISTER_COMPONENT(LavaBinLv66);

}  // namespace tw
