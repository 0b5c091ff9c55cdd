#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/CircleCollider2D.h"

namespace tw {

template <class T>
class TypeInfo;
class FluidSpawner;

// One particle of a liquid, as the game sees it: an object with the spawner's particle tag and layer,
// a circle collider of the particle's radius and this component. Deactivating the object hides and
// stops the particle and frees its slot in the spawner.
class FluidParticle : public Behaviour {
public:
    // Seconds left under the spawner's timed emission; below zero lives for ever.
    float lifetime = -1;
    FluidSpawner* spawner() const;

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Hides and stops the particle, freeing its slot (the same as deactivating its object).
    void Deactivate();

    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeInfo<FluidParticle>& t);

private:
    friend class FluidSpawner;
    friend class FluidWorld;
    Ref<FluidSpawner> spawner_;
    int index_ = -1;  // in the fluid world's solver while alive
};

// The particle's circle as contacts report it. The liquid solver moves particles itself, so this
// collider never enters the rigid-body world.
class FluidParticleCollider : public CircleCollider2D {
public:
    void OnEnable() override {}
    void OnDisable() override {}
    void OnTransformChanged() override {}
};

}  // namespace tw
