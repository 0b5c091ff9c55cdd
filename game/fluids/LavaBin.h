#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace tw {

class LavaBinLevel42;

// One lava blob of a bin: it rises in the bin hidden by the bin's mask, falls once high enough
// (shown, a trigger, a trail behind it, stretched by its speed), smokes where it lands and goes back
// to its bin to be thrown again. A falling blob moves to fallLayer, a layer the bin's boil leaves out
// of its effector mask, so the boil that lifts it no longer holds it up.
class LavaItemLevel42 : public Behaviour {
public:
    static constexpr float LandedSeconds = 2.0f;

    Ref<Rigidbody2D> rigidbody;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<CircleCollider2D> lavaCollider;
    Ref<TrailRenderer> trail;
    Ref<ParticleBurst> lavaEffect, smokeEffect;
    float sss = 10;  // speed that stretches the blob by all of its size, world units per second
    Ref<LavaBinLevel42> lavaBin;
    bool isFall = false;
    Vector3 localScale{1, 1, 1};
    std::string fallLayer = "Effect";

    void Awake() override;
    void Fall();
    // Wired to the blob's own ground relay.
    void OnTriggerEnterGround(Collider2D* ground);
    void Update() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<LavaItemLevel42>& t);

private:
    Sequence IELanded();
    bool landing_ = false;
    int boilLayer_ = 0;  // the layer it rises on, given back when it returns to the bin
    int fallLayer_ = -1;
};

// A bin that keeps lava blobs bubbling: 30 at the start, one more let go every spawnTime seconds
// (reusing landed ones), a few of them glowing every effectShowDelay seconds; blobs that rise
// maxRangeLavaFall above the spawn point fall. How they rise is the bin's physics (an effector).
class LavaBinLevel42 : public Behaviour {
public:
    static constexpr int FirstBlobs = 30;

    Ref<Transform> lavaSpawnPoint;
    Vector2 lavaSpawnRange;           // least and most horizontal offset from the spawn point
    Ref<LavaItemLevel42> lavaItem;    // copied for each blob (an object of the level, kept inactive)
    float spawnTime = 1;              // seconds
    float maxRangeLavaFall = 2;       // world units above the spawn point
    int numberEffectShow = 5;
    float effectShowDelay = 2.5f;     // seconds
    int lavaItemsSpawnedCount = 0;    // blobs let go and not yet back
    std::vector<Ref<LavaItemLevel42>> lavaItemsSpawned, lavaItemsSpawnedNotFall, lavaItemsFree;
    Ref<AudioSource> audioSource;

    void Awake() override;
    void Start() override;
    void Update() override;
    void AutoSpawnLava();
    void ShowEffect();
    void PlayLandingSound();
    void RemoveLavaItem(LavaItemLevel42* item);
    static void Reflect(TypeInfo<LavaBinLevel42>& t);

private:
    LavaItemLevel42* MakeBlob();
    Vector3 SpawnAt() const;
};

}  // namespace tw
