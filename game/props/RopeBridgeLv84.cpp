/*
 * Glides an object along world x through a ring of stops. MoveToPoss advances index and replaces
 * the running sequence with a new IEMove, which covers part of the remaining way each frame. The
 * sound started by MoveToPoss is stopped once IEMove arrives.
 */
#include "game/props/RopeBridgeLv84.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {
namespace {
// Compared with a squared distance, so arrival means within 0.00001 units.
constexpr float kArrivedSquared = 1e-10f;
}  // namespace

void RopeBridgeLv84::Awake() {
    _rigidbody2D = GetComponent<Rigidbody2D>();
    audioSource = GetComponent<AudioSource>();
}

void RopeBridgeLv84::MoveToPoss() {
    if (audioSource) audioSource->Play();
    if (Poss.empty()) return;
    // Wraps after the last stop: with three stops, index 2 goes to 0. From index 0 the first call
    // heads for Poss[1].
    index = index + 1 >= static_cast<int>(Poss.size()) ? 0 : index + 1;
    // Two live sequences would both write the position and pull towards different stops.
    StopSequence(move);
    move = StartSequence(IEMove(Poss[static_cast<size_t>(index)]));
}

Sequence RopeBridgeLv84::IEMove(float x) {
    Transform* bridge = transform();
    for (;;) {
        const Vector3 at = bridge->position();
        const Vector2 left{x - at.x, 0};
        if (left.x * left.x < kArrivedSquared) break;
        // The clamp keeps a long frame from overshooting: at Speed 1, a 0.02 s frame covers 2% of
        // what is left.
        const float step = std::clamp(Speed * Time::deltaTime, 0.0f, 1.0f);
        float next = at.x + left.x * step;
        // Far from the origin the last steps fall below a float's resolution: arrive instead of
        // creeping for ever.
        if (step > 0 && next == at.x) next = x;
        bridge->SetPosition({next, at.y, at.z});
        co_await NextFrame();
    }
    if (audioSource) audioSource->Stop();
}

void RopeBridgeLv84::Reflect(TypeInfo<RopeBridgeLv84>& t) {
    t.Field("Poss", &RopeBridgeLv84::Poss)
        .Field("Speed", &RopeBridgeLv84::Speed)
        .Field("index", &RopeBridgeLv84::index)
        .Op("MoveToPoss", &RopeBridgeLv84::MoveToPoss);
}

REGISTER_COMPONENT(RopeBridgeLv84);

}  // namespace tw
