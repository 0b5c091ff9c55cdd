/*
 * Keeps a boil of lava blobs going in a bin and drops them one after another. AutoSpawnLava
 * normally adds a blob at each tick and lets one more take part in falling; LavaBinLevel42::Update
 * calls Fall on a blob of that group once it is high enough. On the ground the blob runs IELanded
 * and hands itself back through RemoveLavaItem, which switches it off, and OnDisable restores it
 * for reuse from lavaItemsFree. The first lavaItemsSpawnedCount entries of lavaItemsSpawned are
 * the ones allowed to fall, so the list's order and that count must change together.
 */
#include "game/fluids/LavaBin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "game/fluids/FluidContact.h"
#include "game/services/SoundManager.h"

namespace tw {

// ---------------------------------------------------------------------------------------------
// One blob

void LavaItemLevel42::Awake() {
    boilLayer_ = gameObject()->layer();
    fallLayer_ = Layers::NameToLayer(fallLayer);
    // Left on its own layer, a falling blob would be held up by the boil.
    if (fallLayer_ < 0) Log::Error("lava blob \"" + gameObject()->name() + "\": no layer named \"" + fallLayer + "\" to fall on");
}

void LavaItemLevel42::Fall() {
    if (isFall) return;
    if (fallLayer_ >= 0) gameObject()->SetLayer(fallLayer_);
    if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->maskInteraction = SpriteMaskInteraction::None;
    if (CircleCollider2D* c = lavaCollider.Get()) c->SetIsTrigger(true);
    if (TrailRenderer* t = trail.Get()) {
        // The old points are cleared before the trail shows, or a reused blob would draw a streak
        // from its last fall.
        t->Clear();
        t->SetEnabled(true);
    }
    isFall = true;
}

void LavaItemLevel42::Update() {
    if (!isFall || landing_) return;
    const Rigidbody2D* body = rigidbody.Get();
    // Faster falling makes the blob thinner and longer: when the vertical speed is a fifth of sss,
    // v is 0.2 and the blob gets 0.8 of its width and 1.2 of its height. Without a body v is 0 and
    // the shape stays.
    const float v = body ? std::fabs(body->velocity().y) / sss : 0.0f;
    transform()->SetLocalScale({localScale.x * (1 - v), localScale.y * (1 + v), localScale.z});
}

void LavaItemLevel42::OnTriggerEnterGround(Collider2D*) {
    // Only a falling blob lands, and only once.
    if (!isFall || landing_) return;
    landing_ = true;
    StartSequence(IELanded());
}

Sequence LavaItemLevel42::IELanded() {
    if (ParticleBurst* smoke = smokeEffect.Get()) smoke->Play();
    if (ParticleBurst* glow = lavaEffect.Get()) glow->Stop();
    if (LavaBinLevel42* bin = lavaBin.Get()) bin->PlayLandingSound();
    if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetEnabled(false);
    if (Rigidbody2D* body = rigidbody.Get()) body->SetBodyType(RigidbodyType2D::Static);
    if (CircleCollider2D* c = lavaCollider.Get()) c->SetEnabled(false);
    // This lasts because landing_ already stops Update from stretching the blob.
    transform()->SetLocalScale(localScale);
    // The blob's object stays active through the wait so that its smoke can play, since
    // RemoveLavaItem switches it off.
    co_await Wait(LandedSeconds);
    if (LavaBinLevel42* bin = lavaBin.Get()) bin->RemoveLavaItem(this);
    else gameObject()->SetActive(false);
}

// Undoes what Fall and IELanded changed, so the next activation starts as a boiling blob. The glow
// is not restarted here; ShowEffect does that. A new change made in Fall or IELanded needs its
// counterpart here.
void LavaItemLevel42::OnDisable() {
    landing_ = false;
    gameObject()->SetLayer(boilLayer_);
    if (SpriteRenderer* sprite = spriteRenderer.Get()) {
        sprite->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
        sprite->SetEnabled(true);
    }
    if (CircleCollider2D* c = lavaCollider.Get()) {
        c->SetIsTrigger(false);
        c->SetEnabled(true);
    }
    if (TrailRenderer* t = trail.Get()) t->SetEnabled(false);
    isFall = false;
    if (Rigidbody2D* body = rigidbody.Get()) {
        body->SetBodyType(RigidbodyType2D::Dynamic);
        body->SetVelocity(Vector2::zero());
    }
    transform()->SetLocalScale(localScale);
}

void LavaItemLevel42::Reflect(TypeInfo<LavaItemLevel42>& t) {
    t.Field("rigidbody", &LavaItemLevel42::rigidbody)
        .Field("spriteRenderer", &LavaItemLevel42::spriteRenderer)
        .Field("lavaCollider", &LavaItemLevel42::lavaCollider)
        .Field("trail", &LavaItemLevel42::trail)
        .Field("lavaEffect", &LavaItemLevel42::lavaEffect)
        .Field("smokeEffect", &LavaItemLevel42::smokeEffect)
        .Field("sss", &LavaItemLevel42::sss)
        .Field("isFall", &LavaItemLevel42::isFall)
        .Field("localScale", &LavaItemLevel42::localScale)
        .Field("fallLayer", &LavaItemLevel42::fallLayer)
        .Op("Fall", &LavaItemLevel42::Fall)
        .Op("OnTriggerEnterGround", &LavaItemLevel42::OnTriggerEnterGround);
}
REGISTER_COMPONENT(LavaItemLevel42);

// ---------------------------------------------------------------------------------------------
// The bin

void LavaBinLevel42::Awake() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

Vector3 LavaBinLevel42::SpawnAt() const {
    const Vector3 base = lavaSpawnPoint ? lavaSpawnPoint->position() : transform()->position();
    return {base.x + Random::Range(lavaSpawnRange.x, lavaSpawnRange.y), base.y, base.z};
}

LavaItemLevel42* LavaBinLevel42::MakeBlob() {
    LavaItemLevel42* original = lavaItem.Get();
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), SpawnAt(), Quaternion::identity(), transform());
    if (!copy) return nullptr;
    copy->SetActive(true);
    auto* blob = copy->GetComponent<LavaItemLevel42>();
    if (blob) blob->lavaBin = this;
    return blob;
}

void LavaBinLevel42::Start() {
    for (int i = 0; i < FirstBlobs; ++i)
        if (LavaItemLevel42* blob = MakeBlob()) lavaItemsSpawned.emplace_back(blob);
    // Both methods are named by strings, so renaming one means changing it here and in Reflect.
    InvokeRepeating("AutoSpawnLava", spawnTime, spawnTime);
    InvokeRepeating("ShowEffect", 1.0f, effectShowDelay);
}

void LavaBinLevel42::AutoSpawnLava() {
    if (!lavaItemsFree.empty()) {
        Ref<LavaItemLevel42> blob = lavaItemsFree.front();
        lavaItemsFree.erase(lavaItemsFree.begin());
        if (blob) {
            lavaItemsSpawned.push_back(blob);
            // Moved before it is switched on, as it would otherwise appear where it landed.
            blob->transform()->SetPosition(SpawnAt());
            blob->transform()->SetRotation(Quaternion::identity());
            blob->gameObject()->SetActive(true);
        }
    } else if (LavaItemLevel42* blob = MakeBlob()) {
        lavaItemsSpawned.emplace_back(blob);
    }
    // One more blob joins the falling group at each tick, in list order. If Start made 10 blobs,
    // the first tick brings 11 and lets entry 0 fall, and the second brings 12 and adds entry 1,
    // provided none has landed.
    if (lavaItemsSpawnedCount < static_cast<int>(lavaItemsSpawned.size())) {
        lavaItemsSpawnedNotFall.push_back(lavaItemsSpawned[static_cast<size_t>(lavaItemsSpawnedCount)]);
        ++lavaItemsSpawnedCount;
    }
}

void LavaBinLevel42::ShowEffect() {
    for (int i = 0; i < numberEffectShow && !lavaItemsSpawnedNotFall.empty(); ++i) {
        const int at = Random::Range(0, static_cast<int>(lavaItemsSpawnedNotFall.size()));
        Ref<LavaItemLevel42> blob = lavaItemsSpawnedNotFall[static_cast<size_t>(at)];
        if (blob)
            if (ParticleBurst* glow = blob->lavaEffect.Get(); glow && !glow->isPlaying()) glow->Play();
        // Dropped from the list whether or not it glowed, so a blob is picked once for each time
        // it joined.
        lavaItemsSpawnedNotFall.erase(lavaItemsSpawnedNotFall.begin() + at);
    }
}

void LavaBinLevel42::Update() {
    // With the spawn point at y -2 and maxRangeLavaFall at 5, blobs fall once they reach y 3.
    // Calling Fall again on a falling blob does nothing, as isFall is set.
    const float fallY = (lavaSpawnPoint ? lavaSpawnPoint->position().y : transform()->position().y) + maxRangeLavaFall;
    const int n = std::min(lavaItemsSpawnedCount, static_cast<int>(lavaItemsSpawned.size()));
    for (int i = 0; i < n; ++i) {
        LavaItemLevel42* blob = lavaItemsSpawned[static_cast<size_t>(i)].Get();
        if (blob && blob->gameObject()->activeInHierarchy() && blob->transform()->position().y >= fallY) blob->Fall();
    }
}

void LavaBinLevel42::PlayLandingSound() {
    constexpr float kVolume = 0.2f;
    fluids::PlayOn(audioSource.Get(), &SoundManager::lavaair, kVolume);
    fluids::PlayOn(audioSource.Get(), &SoundManager::lavadrop, kVolume);
}

void LavaBinLevel42::RemoveLavaItem(LavaItemLevel42* item) {
    auto it = std::find_if(lavaItemsSpawned.begin(), lavaItemsSpawned.end(),
                           [item](const Ref<LavaItemLevel42>& r) { return r.Get() == item; });
    // A blob no longer listed is left alone, so a second call cannot put it into the free list
    // twice.
    if (it == lavaItemsSpawned.end()) return;
    lavaItemsSpawned.erase(it);
    // Keeps the falling group aligned: with A, B, C, D and a count of 3, removing B leaves A, C, D
    // and a count of 2, so D still waits its turn.
    lavaItemsSpawnedCount = std::max(0, lavaItemsSpawnedCount - 1);
    lavaItemsFree.emplace_back(item);
    item->gameObject()->SetActive(false);
}

void LavaBinLevel42::Reflect(TypeInfo<LavaBinLevel42>& t) {
    t.Field("lavaSpawnPoint", &LavaBinLevel42::lavaSpawnPoint)
        .Field("lavaSpawnRange", &LavaBinLevel42::lavaSpawnRange)
        .Field("lavaItem", &LavaBinLevel42::lavaItem)
        .Field("spawnTime", &LavaBinLevel42::spawnTime)
        .Field("maxRangeLavaFall", &LavaBinLevel42::maxRangeLavaFall)
        .Field("numberEffectShow", &LavaBinLevel42::numberEffectShow)
        .Field("effectShowDelay", &LavaBinLevel42::effectShowDelay)
        .Field("lavaItemsSpawnedCount", &LavaBinLevel42::lavaItemsSpawnedCount)
        .Field("audioSource", &LavaBinLevel42::audioSource)
        .Op("AutoSpawnLava", &LavaBinLevel42::AutoSpawnLava)
        .Op("ShowEffect", &LavaBinLevel42::ShowEffect);
}
REGISTER_COMPONENT(LavaBinLevel42);

}  // namespace tw
