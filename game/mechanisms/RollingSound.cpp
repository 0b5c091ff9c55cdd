/*
 * Starts a body's rolling sound when the hero first enters its trigger, then pauses or resumes it
 * each frame according to the body's velocity. The shared base looks up the source and body in
 * Awake, records in Start whether they were found, and polls in Update. The ball and the box each
 * supply their own test for silence and add one-shot impact sounds. Update leaves the source alone
 * until the trigger has set rolling_.
 */
#include "game/mechanisms/RollingSound.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {

bool Tagged(const Collider2D* c, std::string_view tag) {
    return c && c->gameObject()->CompareTag(std::string(tag));
}

// The clip comes as a pointer to member, so it is read only once the manager is known to exist.
void Play(AudioClipPtr SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*clip);
}

template <class T>
void ReflectRolling(TypeInfo<T>& t) {
    t.Field("audioSource", &T::audioSource)
        .Field("rb", &T::rb)
        .Field("haveAudio", &T::haveAudio)
        .Field("haveBody", &T::haveBody);
}

}  // namespace

void RollingSound::Awake() {
    if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
    if (!rb) rb = gameObject()->GetComponent<Rigidbody2D>();
}

void RollingSound::Start() {
    haveAudio = static_cast<bool>(audioSource);
    haveBody = static_cast<bool>(rb);
}

void RollingSound::Update() {
    if (!haveBody || !rb || (NeedsAudio() && !haveAudio)) return;
    AudioSource* source = audioSource.Get();
    if (!source || !rolling_) return;
    if (Silent(rb->velocity()))
        source->Pause();
    else
        source->UnPause();
}

void RollingSound::OnTriggerEnter2D(Collider2D* other) {
    // rolling_ is not cleared here, so later touches do not restart the clip. Without a source it
    // stays false.
    if (!Tagged(other, GameConfig::Hero) || rolling_) return;
    if (AudioSource* source = audioSource.Get()) {
        source->Play();
        rolling_ = true;
    }
}

bool RockBallSound::Silent(Vector2 v) const {
    // Falling at y = -3 is silent; rolling at x = 0.5, y = -1 sounds.
    return std::fabs(v.y) > 2 || std::fabs(v.x) < 0.1f;
}

void RockBallSound::OnTriggerEnter2D(Collider2D* other) {
    // This override replaces the base handler, so the base must be called for the hero's touch to
    // start the rolling sound.
    RollingSound::OnTriggerEnter2D(other);
    if (Tagged(other, GameConfig::Lava)) Play(&SoundManager::lavaappear);
}

void RockBallSound::OnCollisionEnter2D(const Collision2D& collision) {
    if (Tagged(collision.collider, GameConfig::Ground) || Tagged(collision.collider, GameConfig::Trap))
        Play(&SoundManager::rock);
}

void RockBallSound::Reflect(TypeInfo<RockBallSound>& t) {
    ReflectRolling(t);
}

bool WoodBoxSound::Silent(Vector2 v) const {
    // Unlike the ball, a box falling at y = -3 with x = 0.5 still sounds.
    return v.y > 0 || std::fabs(v.x) < 0.1f;
}

void WoodBoxSound::OnCollisionEnter2D(const Collision2D& collision) {
    if (Tagged(collision.collider, GameConfig::Ground)) Play(&SoundManager::box_drop);
}

void WoodBoxSound::Reflect(TypeInfo<WoodBoxSound>& t) {
    ReflectRolling(t);
}

REGISTER_COMPONENT(RockBallSound);
REGISTER_COMPONENT(WoodBoxSound);

}  // namespace tw
