/*
 * Shows a burnt creature's smoke and takes the creature out of the level once its last animation
 * has played.
 */
#include "game/creatures/CreatureDeath.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/pool/Pool.h"
#include "game/core/GameManager.h"

namespace tw::creatures {

void LavaSmokeAt(Vector3 at) {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->FxSmokeLava.empty()) return;
    if (GameObject* smoke = Pool::Spawn(gm->FxSmokeLava, at, Quaternion::identity())) Pool::Despawn(smoke, SmokeSeconds);
}

void VanishAfter(GameObject* self, SkeletonAnimation* skeleton, const std::string& anim) {
    if (!self) return;
    TrackEntry entry;
    if (skeleton) entry = skeleton->state().SetAnimation(0, anim, false);
    // Without a skeleton the entry stays empty and takes the same way out as a missing animation.
    if (!entry) {
        self->SetActive(false);
        return;
    }
    // The callback runs later, so it tests the reference before using it.
    Ref<GameObject> ref = self;
    entry.OnComplete([ref](TrackEntry) {
        if (ref) ref->SetActive(false);
    });
}

}  // namespace tw::creatures
