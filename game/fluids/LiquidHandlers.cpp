/*
 * Applies small per-level rules when liquid particles touch something, choosing the rule by the
 * tag of the object met. Control comes in either through a contact operation, given the particle
 * and what it met, or through a trigger callback, given the collider that entered. From there a
 * handler typically plays a sound, then removes the particle, attaches it or lets it live. Tags
 * also serve as shared state: retagging a ground changes how later contacts with it are handled.
 * Two of the rules count lava contacts and show a stone object when the count reaches its limit.
 */
#include "game/fluids/LiquidHandlers.h"

#include "engine/core/Transform.h"
#include "engine/fluid/FluidParticle.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/fluids/FluidContact.h"
#include "game/services/SoundManager.h"

namespace tw {

using fluids::Tagged;

namespace {
constexpr float kSoftVolume = 0.2f;
constexpr float kHissVolume = 0.5f;

// A sounding ground answers once: it becomes plain water afterwards.
void Quieten(GameObject* ground) {
    // The new tag no longer matches the sounding-ground test, so later drops on this object are
    // silent. The object must not be null; the callers get here only after its tag has matched.
    ground->SetTag(std::string(GameConfig::Water));
}

// Fills the reference on first need and keeps one that is already set. If the object has no source
// the result is null, and the next call looks again.
AudioSource* OwnSource(Behaviour* b, Ref<AudioSource>& source) {
    if (!source) source = b->GetComponent<AudioSource>();
    return source.Get();
}
}  // namespace

// ---------------------------------------------------------------------------------------------

void LavaControllerLv21::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !Tagged(other->gameObject(), GameConfig::Lava)) return;
    fluids::PlayClip(&SoundManager::lavaappear, kSoftVolume);
    fluids::RemoveDrop(other->gameObject());
}

// Only what was met is tested; the particle is ignored, so the sound does not depend on its tag.
void LavaControllerLv21::SoundOnTriggerLava(GameObject*, GameObject* p2) {
    if (Tagged(p2, GameConfig::Ground)) fluids::PlayClip(&SoundManager::lavaappear, kSoftVolume);
}

void LavaControllerLv21::Reflect(TypeInfo<LavaControllerLv21>& t) {
    t.Op("SoundOnTriggerLava", &LavaControllerLv21::SoundOnTriggerLava);
}
REGISTER_COMPONENT(LavaControllerLv21);

// Both tags must match, in this order: the particle is lava and the thing met is water. The
// particle is not removed here, only given a new parent.
void LavaControllerLv31::OnCollisionLavaGround(GameObject* p1, GameObject* p2) {
    if (!Tagged(p1, GameConfig::Lava) || !Tagged(p2, GameConfig::Water)) return;
    fluids::PlayClip(&SoundManager::lavaappear, kSoftVolume);
    p1->transform()->SetParent(p2->transform(), true);
}

void LavaControllerLv31::Reflect(TypeInfo<LavaControllerLv31>& t) {
    t.Op("OnCollisionLavaGround", &LavaControllerLv31::OnCollisionLavaGround);
}
REGISTER_COMPONENT(LavaControllerLv31);

void SoundLavaDrop::Awake() {
    audioSource = GetComponent<AudioSource>();
}

void SoundLavaDrop::OnCollisionLavaDropGround(GameObject*, GameObject* p2) {
    AudioSource* source = audioSource.Get();
    if (!Tagged(p2, GameConfig::Ground) || !source) return;
    // The volume is written at each landing, so a level set on the source elsewhere lasts only
    // until the next drop.
    source->volume = kSoftVolume;
    if (source->clip) source->PlayOneShot(source->clip);
}

void SoundLavaDrop::Reflect(TypeInfo<SoundLavaDrop>& t) {
    t.Field("audioSource", &SoundLavaDrop::audioSource)
        .Op("OnCollisionLavaDropGround", &SoundLavaDrop::OnCollisionLavaDropGround);
}
REGISTER_COMPONENT(SoundLavaDrop);

// ---------------------------------------------------------------------------------------------

void Water2D_FillerLv33::OnCollisionLavaGround(GameObject* p1, GameObject* p2) {
    // The drop that makes the splash is kept. Once the ground is retagged as water neither branch
    // matches it, so later drops stay on it too, while plain ground goes on removing them.
    if (Tagged(p2, GameConfig::GroundWaterSound)) {
        fluids::PlayClip(&SoundManager::WaterSplash);
        Quieten(p2);
    } else if (Tagged(p2, GameConfig::Ground)) {
        fluids::RemoveDrop(p1);
    }
}

void Water2D_FillerLv33::Reflect(TypeInfo<Water2D_FillerLv33>& t) {
    t.Op("OnCollisionLavaGround", &Water2D_FillerLv33::OnCollisionLavaGround);
}
REGISTER_COMPONENT(Water2D_FillerLv33);

void Lava2D_FillerLv57::OnCollisionLavaGround(GameObject* p1, GameObject* p2) {
    if (Tagged(p2, GameConfig::GroundWaterSound)) {
        fluids::PlayClip(&SoundManager::lavaappear);
        Quieten(p2);
    } else if (Tagged(p2, GameConfig::StoneLava)) {
        // Only stone takes the lava away; on plain ground no branch matches and the particle
        // stays.
        fluids::RemoveDrop(p1);
    }
}

void Lava2D_FillerLv57::Reflect(TypeInfo<Lava2D_FillerLv57>& t) {
    t.Field("StoneLave", &Lava2D_FillerLv57::StoneLave)
        .Op("OnCollisionLavaGround", &Lava2D_FillerLv57::OnCollisionLavaGround);
}
REGISTER_COMPONENT(Lava2D_FillerLv57);

// ---------------------------------------------------------------------------------------------

void Water2D_FillerLv57::Awake() {
    // Counting starts from zero here whatever value the field held before, and the stone is hidden
    // to match.
    _count = 0;
    if (StoneLave) StoneLave->SetActive(false);
    OwnSource(this, _audioSource);
}

// Expects the water particle, not the lava: the lava that was met stays, and each contact costs
// one drop of water.
void Water2D_FillerLv57::MeetLava(GameObject* water) {
    fluids::PlayOn(OwnSource(this, _audioSource), &SoundManager::lava_hit_water, kHissVolume);
    // The count goes up before the test, so with StoneStep at 40 contacts 1 to 39 only hiss and
    // the 40th shows the stone. Testing for equality makes this happen once, though the count
    // keeps rising.
    if (++_count == StoneStep && StoneLave) StoneLave->SetActive(true);
    fluids::RemoveDrop(water);
}

// The tests go from sounding ground to solid surfaces to lava, and only the last of these counts
// towards the stone. A splashing drop survives its contact.
void Water2D_FillerLv57::OnCollisionLavaGround(GameObject* p1, GameObject* p2) {
    if (Tagged(p2, GameConfig::GroundWaterSound)) {
        fluids::PlayClip(&SoundManager::WaterSplash);
        Quieten(p2);
    } else if (Tagged(p2, GameConfig::Ground) || Tagged(p2, GameConfig::StoneLava)) {
        fluids::RemoveDrop(p1);
    } else if (Tagged(p2, GameConfig::Lava)) {
        MeetLava(p1);
    }
}

void Water2D_FillerLv57::Reflect(TypeInfo<Water2D_FillerLv57>& t) {
    t.Field("StoneLave", &Water2D_FillerLv57::StoneLave)
        .Field("_count", &Water2D_FillerLv57::_count)
        .Field("_audioSource", &Water2D_FillerLv57::_audioSource)
        .Op("OnCollisionLavaGround", &Water2D_FillerLv57::OnCollisionLavaGround);
}
REGISTER_COMPONENT(Water2D_FillerLv57);

void Water2D_FillerLv63::OnCollisionLavaGround(GameObject* p1, GameObject* p2) {
    constexpr float kSplashVolume = 0.3f;
    constexpr float kDryingSeconds = 1.0f;
    if (Tagged(p2, GameConfig::GroundWaterSound)) {
        fluids::PlayClip(&SoundManager::WaterSplash, kSplashVolume);
        // The ground keeps its tag here, unlike in the base, so every later drop that touches it
        // splashes as well. A particle without this component, or a null one, only makes the
        // sound.
        if (auto* particle = p1 ? p1->GetComponent<FluidParticle>() : nullptr) {
            if (FluidSpawner* spawner = particle->spawner()) spawner->SetEmission(FluidEmission::Timed);
            particle->lifetime = kDryingSeconds;
        }
    } else if (Tagged(p2, GameConfig::Ground) || Tagged(p2, GameConfig::StoneLava) ||
               Tagged(p2, GameConfig::RockLava)) {
        fluids::RemoveDrop(p1);
    } else if (Tagged(p2, GameConfig::Lava)) {
        MeetLava(p1);
    }
}

// The base registers a pointer to a virtual method, so calling the operation on this type still
// runs the override above.
void Water2D_FillerLv63::Reflect(TypeInfo<Water2D_FillerLv63>& t) {
    t.Base<Water2D_FillerLv57>();  // OnCollisionLavaGround is the base's operation, overridden
}
REGISTER_COMPONENT(Water2D_FillerLv63);

// ---------------------------------------------------------------------------------------------

void WaterZippyController::Awake() {
    count = 0;
    if (StoneLava) StoneLava->SetActive(false);
    OwnSource(this, _audioSource);
}

void WaterZippyController::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* drop = other->gameObject();
    if (Tagged(drop, GameConfig::Lava)) {
        ++count;
        // The position is taken before the drop is removed, because the smoke must appear where
        // the drop was.
        const Vector3 at = drop->transform()->position();
        fluids::RemoveDrop(drop, true);
        fluids::PlayOn(OwnSource(this, _audioSource), &SoundManager::lava_hit_water, kHissVolume);
        fluids::SpawnEffect(&GameManager::FxSmokeLavaWater, at, SmokeSeconds);
        // With the default of 10, the first nine lava drops only hiss and smoke and the tenth also
        // brings the stone. Using at least, rather than equal, means a limit of 1 or less acts on
        // the first drop.
        if (count >= MaxCountFromStone) {
            if (StoneLava) StoneLava->SetActive(true);
            // This comes last, after the sound and smoke for the final drop have been started and
            // the stone is shown.
            gameObject()->SetActive(false);
        }
    } else if (Tagged(drop, GameConfig::Water)) {
        // Water is swallowed without touching the count, so it neither hastens nor delays the
        // stone.
        fluids::PlayClip(&SoundManager::lavaappear, kSoftVolume);
        fluids::RemoveDrop(drop);
    }
}

void WaterZippyController::Reflect(TypeInfo<WaterZippyController>& t) {
    t.Field("StoneLava", &WaterZippyController::StoneLava)
        .Field("MaxCountFromStone", &WaterZippyController::MaxCountFromStone)
        .Field("count", &WaterZippyController::count)
        .Field("_audioSource", &WaterZippyController::_audioSource);
}
REGISTER_COMPONENT(WaterZippyController);

}  // namespace tw
