/*
 * Drives a bar by setting its body's velocity, up or down on command, until contact with the
 * ground stops it. Update ties the sound to the body's measured speed rather than to the last
 * command.
 */
#include "game/controls/VelocityBar.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"

namespace tw {

void BarInOutLv46::Awake() {
    audioSource = GetComponent<AudioSource>();
    // A body that is already assigned wins over the one on this object.
    if (!rb) rb = GetComponent<Rigidbody2D>();
}

void BarInOutLv46::ChangInOutBool_TransY(bool t) {
    // The sign of vec.y is dropped so that t alone picks the direction: with -3, true gives 3 and
    // false gives -3.
    const float up = std::fabs(vec.y);
    vecMove = {vec.x, t ? up : -up};
    if (rb) rb->SetVelocity(vecMove);
}

void BarInOutLv46::HitGround() {
    vecMove = {0, 0};
    if (rb) rb->SetVelocity(vecMove);
}

void BarInOutLv46::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->gameObject()->tag() == GameConfig::Ground) HitGround();
}

void BarInOutLv46::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.collider && collision.collider->gameObject()->tag() == GameConfig::Ground) HitGround();
}

void BarInOutLv46::Update() {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    // Only vertical speed counts, and 0.1 or less is treated as rest.
    const bool moving = rb && std::fabs(rb->velocity().y) > 0.1f;
    if (moving)
        source->UnPause();
    else
        source->Pause();
}

void BarInOutLv46::Reflect(TypeInfo<BarInOutLv46>& t) {
    t.Field("rb", &BarInOutLv46::rb)
        .Field("vec", &BarInOutLv46::vec)
        .Field("vecMove", &BarInOutLv46::vecMove)
        .Op("ChangInOutBool_TransY", &BarInOutLv46::ChangInOutBool_TransY);
}

REGISTER_COMPONENT(BarInOutLv46);

}  // namespace tw
