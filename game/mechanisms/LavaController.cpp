/*
 * Handles drops that enter the lava's trigger, sorted by tag. Lava drops are removed with a sound,
 * while water drops go through AbsorbWater, which counts them, plays the hiss and smoke, and swaps
 * the pool for its stone once the count is reached. Both kinds leave through RemoveDrop, and other
 * objects are ignored.
 */
#include "game/mechanisms/LavaController.h"

#include "engine/fluid/FluidParticle.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {

// A drop of the liquid simulation leaves its spawner; anything else is switched off.
void RemoveDrop(GameObject* drop, bool endLifetime) {
    if (auto* particle = drop->GetComponent<FluidParticle>()) {
        // Water drops have their lifetime ended as well; lava drops are only deactivated.
        if (endLifetime) particle->lifetime = 0;
        particle->Deactivate();
    } else {
        drop->SetActive(false);
    }
}

}  // namespace

void LavaController::Start() {
    // The count is also a registered field, so it is reset here to make each start begin with
    // uncooled lava.
    count = 0;
    if (StoneLava) StoneLava->SetActive(false);
    if (!_audioSource) _audioSource = gameObject()->GetComponent<AudioSource>();
}

void LavaController::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* drop = other->gameObject();
    if (drop->CompareTag(std::string(GameConfig::Water))) {
        AbsorbWater(other);
        return;
    }
    if (drop->CompareTag(std::string(GameConfig::Lava))) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->lavaappear, 0.2f);
        RemoveDrop(drop, false);
    }
}

void LavaController::AbsorbWater(Collider2D* other) {
    GameObject* drop = other->gameObject();
    // The place is read before the drop is removed, because the smoke is spawned there afterwards.
    const Vector3 at = drop->transform()->position();
    ++count;
    RemoveDrop(drop, true);
    if (AudioSource* source = _audioSource.Get()) {
        source->volume = 0.5f;
        if (SoundManager* sound = SoundManager::Instance()) source->PlayOneShot(sound->lava_hit_water);
    }
    if (GameManager* gm = GameManager::Instance)
        if (GameObject* smoke = Pool::Spawn(gm->FxSmokeLavaWater, {at.x, at.y, 0}, Quaternion::identity()))
            Pool::Despawn(smoke, SmokeSeconds);
    // Tested after counting, so with the default of 10 the tenth drop turns the pool to stone, and
    // a limit of zero or less does so on the first.
    if (count >= MaxCountFromStone) {
        // The stone is a separate object that takes over when this one is switched off.
        if (StoneLava) StoneLava->SetActive(true);
        gameObject()->SetActive(false);
    }
}

void LavaController::Reflect(TypeInfo<LavaController>& t) {
    t.Field("StoneLava", &LavaController::StoneLava)
        .Field("MaxCountFromStone", &LavaController::MaxCountFromStone)
        .Field("count", &LavaController::count)
        .Field("_audioSource", &LavaController::_audioSource);
}

REGISTER_COMPONENT(LavaController);

}  // namespace tw
