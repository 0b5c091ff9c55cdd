/*
 * Wraps common calls on tags, drops, sounds and pooled effects so that a null object or a missing
 * manager makes them do nothing.
 */
#include "game/fluids/FluidContact.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/fluid/FluidParticle.h"
#include "engine/pool/Pool.h"
#include "game/core/GameManager.h"
#include "game/services/SoundManager.h"

namespace tw::fluids {

bool Tagged(const GameObject* go, std::string_view tag) {
    return go && go->CompareTag(std::string(tag));
}

void RemoveDrop(GameObject* drop, bool endLifetime) {
    if (!drop) return;
    if (auto* particle = drop->GetComponent<FluidParticle>()) {
        if (endLifetime) particle->lifetime = 0;
        particle->Deactivate();
    } else {
        drop->SetActive(false);
    }
}

void PlayClip(AudioClipPtr SoundManager::*clip, float volume) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*clip, volume);
}

void PlayOn(AudioSource* source, AudioClipPtr SoundManager::*clip, float volume) {
    SoundManager* sound = SoundManager::Instance();
    if (!source || !sound) return;
    // The volume is written to the source itself and stays there for whatever it plays next.
    source->volume = volume;
    source->PlayOneShot(sound->*clip);
}

void SpawnEffect(Prefab GameManager::*effect, Vector3 at, float seconds) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Depth is set to 0 whatever z the caller passes, and the timed return is asked for only when
    // the pool gave an object.
    if (GameObject* fx = Pool::Spawn(gm->*effect, {at.x, at.y, 0}, Quaternion::identity())) Pool::Despawn(fx, seconds);
}

}  // namespace tw::fluids
