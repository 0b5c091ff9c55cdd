/*
 * Produces the particles of one liquid and recycles their game objects. TakeObject reuses an
 * object from free_ or builds one, Emit places it, lists it in alive_ and hands it to the
 * FluidWorld, and Release takes the particle out of both and keeps its object for reuse. Tick ages
 * timed particles and turns the rate into whole particles. The spawner must be enabled to emit,
 * since OnEnable gets the liquid index that Emit requires.
 */
#include "engine/fluid/FluidSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/fluid/FluidParticle.h"
#include "engine/fluid/FluidWorld.h"
#include "engine/reflect/TypeInfo.h"

TW_ENUM_NAMES(tw::FluidEmission, {"Filling", 0}, {"Timed", 1});
TW_ENUM_NAMES(tw::FluidSpawnShape, {"Point", 0}, {"Circle", 1}, {"Box", 2}, {"Line", 3});

namespace tw {

void FluidSpawner::Reflect(TypeInfo<FluidSpawner>& t) {
    t.Field("emission", &FluidSpawner::emission)
        .Field("shape", &FluidSpawner::shape)
        .Field("shapeSize", &FluidSpawner::shapeSize)
        .Field("rate", &FluidSpawner::rate)
        .Field("limit", &FluidSpawner::limit)
        .Field("particleLifetime", &FluidSpawner::particleLifetime)
        .Field("playOnAwake", &FluidSpawner::playOnAwake)
        .Field("initialVelocity", &FluidSpawner::initialVelocity)
        .Field("velocitySpread", &FluidSpawner::velocitySpread)
        .Field("particleTag", &FluidSpawner::particleTag)
        .Field("particleLayer", &FluidSpawner::particleLayer)
        .Field("liquidGroup", &FluidSpawner::liquidGroup)
        .Field("radius", &FluidSpawner::radius)
        .Field("smoothing", &FluidSpawner::smoothing)
        .Field("stiffness", &FluidSpawner::stiffness)
        .Field("nearStiffness", &FluidSpawner::nearStiffness)
        .Field("viscosity", &FluidSpawner::viscosity)
        .Field("friction", &FluidSpawner::friction)
        .Field("gravityScale", &FluidSpawner::gravityScale)
        .Field("density", &FluidSpawner::density)
        .Field("OnCollision", &FluidSpawner::OnCollision)
        .Op("Play", &FluidSpawner::Play)
        .Op("Stop", &FluidSpawner::Stop)
        .Op("Clear", &FluidSpawner::Clear)
        .Op("SetEmission", &FluidSpawner::SetEmissionOp);
}
REGISTER_COMPONENT(FluidSpawner);

void FluidSpawner::Awake() {
    emitting_ = playOnAwake;
}

void FluidSpawner::OnEnable() {
    liquid_ = Engine::Get().System<FluidWorld>().AddLiquid(this);
}

void FluidSpawner::OnDisable() {
    // The liquid goes with its spawner: every particle is switched off (and kept for reuse).
    Clear();
    // Comes after Clear, so that the particles are switched off before their liquid goes. Find may
    // give null, and then there is no world to remove it from.
    if (FluidWorld* w = FluidWorld::Find()) w->RemoveLiquid(liquid_);
    liquid_ = -1;
}

void FluidSpawner::OnDestroy() {
    for (FluidParticle* p : std::vector<FluidParticle*>(alive_)) Object::Destroy(p->gameObject());
    for (auto& g : free_)
        if (GameObject* go = g.Get()) Object::Destroy(go);
    alive_.clear();
    free_.clear();
}

void FluidSpawner::Play() {
    // A filling that reached its limit starts a new count; one stopped halfway goes on from where
    // it was.
    if (emission == FluidEmission::Filling && emitted_ >= limit) emitted_ = 0;
    emitting_ = true;
}

void FluidSpawner::Stop() {
    emitting_ = false;
}

void FluidSpawner::Clear() {
    // Walks a copy, since Release reorders and shortens alive_, which would upset a loop over the
    // list itself.
    for (FluidParticle* p : std::vector<FluidParticle*>(alive_)) p->Deactivate();
}

int FluidSpawner::ParticleLayer() const {
    if (particleLayer.empty()) return gameObject()->layer();
    const int layer = Layers::NameToLayer(particleLayer);
    // An unknown layer name falls back to the spawner's own layer, just as an empty one does.
    return layer >= 0 ? layer : gameObject()->layer();
}

Vector2 FluidSpawner::SpawnPoint() const {
    Vector2 local;
    // Circle takes shapeSize.x as a radius, while Box and Line take full widths: with x = 4 and
    // Random::value() from 0 to 1, a box spans −2 to 2. The offset is local, so the spawner's
    // transform applies to it.
    switch (shape) {
        case FluidSpawnShape::Point:
            break;
        case FluidSpawnShape::Circle:
            local = Random::insideUnitCircle() * shapeSize.x;
            break;
        case FluidSpawnShape::Box:
            local = {(Random::value() - 0.5f) * shapeSize.x, (Random::value() - 0.5f) * shapeSize.y};
            break;
        case FluidSpawnShape::Line:
            local = {(Random::value() - 0.5f) * shapeSize.x, 0};
            break;
    }
    const Vector3 w = transform()->TransformPoint({local.x, local.y, 0});
    return {w.x, w.y};
}

FluidParticle* FluidSpawner::TakeObject() {
    while (!free_.empty()) {
        GameObject* go = free_.back().Get();
        free_.pop_back();
        // Objects destroyed while waiting in the list are dropped, and the next one is tried.
        if (!go || go->IsDestroying()) continue;
        // A particle the game made a child of something comes back at the top of the scene.
        if (go->transform()->parent()) go->transform()->SetParent(nullptr);
        return go->GetComponent<FluidParticle>();
    }
    // Built switched off, so that nothing wakes before the particle is placed.
    GameObject* go = GameObject::Create(gameObject()->name() + " particle " + std::to_string(made_++));
    go->SetActive(false);
    auto* particle = go->AddComponent<FluidParticle>();
    go->AddComponent<FluidParticleCollider>();
    particle->spawner_ = this;
    return particle;
}

int FluidSpawner::Emit(int count) {
    FluidWorld& world = Engine::Get().System<FluidWorld>();
    if (liquid_ < 0) return 0;
    int made = 0;
    const Vector3 v3 = transform()->TransformDirection({initialVelocity.x, initialVelocity.y, 0});
    // Both the request and the number alive bound the loop, so fewer than count may be made.
    for (; made < count && aliveCount() < limit; ++made) {
        FluidParticle* p = TakeObject();
        GameObject* go = p->gameObject();
        // Set on each use, because a recycled object still carries the tag, layer, radius and
        // lifetime of its earlier one.
        go->SetTag(particleTag);
        go->SetLayer(ParticleLayer());
        p->GetComponent<FluidParticleCollider>()->SetRadius(radius);
        p->lifetime = emission == FluidEmission::Timed ? particleLifetime : -1.0f;
        const Vector2 at = SpawnPoint();
        const Vector2 v = Vector2(v3.x, v3.y) + Random::insideUnitCircle() * velocitySpread;
        go->transform()->SetPosition({at.x, at.y, transform()->position().z});
        go->SetActive(true);
        alive_.push_back(p);
        world.AddParticle(p, at, v);
        // Counts particles made, not those alive: Release does not lower it, so a filling ends at
        // limit even when some particles are gone.
        ++emitted_;
    }
    return made;
}

void FluidSpawner::Release(FluidParticle* p) {
    auto it = std::find(alive_.begin(), alive_.end(), p);
    // A second release of the same particle ends here, so its object does not enter free_ twice.
    if (it == alive_.end()) return;
    *it = alive_.back();
    alive_.pop_back();
    if (FluidWorld* w = FluidWorld::Find()) w->RemoveParticle(p);
    free_.emplace_back(p->gameObject());
}

void FluidSpawner::Tick(float dt) {
    // Ageing: only the timed kind lets particles expire.
    if (emission == FluidEmission::Timed) {
        // Expired particles are gathered first, because deactivating them inside the loop could
        // change alive_ under it.
        expired_.clear();
        for (FluidParticle* p : alive_) {
            // A negative lifetime, which Emit gives when the emission is not Timed, means the
            // particle does not age.
            if (p->lifetime < 0) continue;
            p->lifetime -= dt;
            if (p->lifetime <= 0) expired_.push_back(p);
        }
        for (FluidParticle* p : expired_) {
            p->lifetime = 0;
            p->Deactivate();
        }
    }
    if (!emitting_) return;
    if (emission == FluidEmission::Filling && emitted_ >= limit) {
        emitting_ = false;
        return;
    }
    owed_ += std::max(rate, 0.0f) * dt;
    // Fractions carry over: a rate of 50 and a dt of 0.03 owe 1.5, so one particle is due now and
    // 0.5 waits for the next tick.
    int due = static_cast<int>(owed_);
    // The return above leaves limit − emitted_ positive here, so the cap cannot make due negative.
    if (emission == FluidEmission::Filling) due = std::min(due, limit - emitted_);
    owed_ -= static_cast<float>(due);
    if (due > 0) Emit(due);
    // A full spawner does not save particles up for later.
    if (aliveCount() >= limit) owed_ = std::min(owed_, 1.0f);
}

}  // namespace tw
