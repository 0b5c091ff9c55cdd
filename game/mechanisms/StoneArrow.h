#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Prefab.h"

namespace tw {

// An arrow launcher: each SpawnArrow takes an arrow from the pool at the launcher's pose, so the
// launcher's turn sets the flight.
class SpawnStoneArrow : public Behaviour {
public:
    Prefab StoneArrow;  // the arrow's template

    void SpawnArrow();
    static void Reflect(TypeInfo<SpawnStoneArrow>& t);
};

// A flying stone arrow: moves along its own up axis at Speed until something returns it to the pool.
class StoneArrowDefault : public Behaviour {
public:
    Ref<Rigidbody2D> body;  // carries the arrow's colliders, looked up when created; the flight does not use it
    float Speed = 1;        // world units per second

    void Despawn();

    void Awake() override;
    void Update() override;
    static void Reflect(TypeInfo<StoneArrowDefault>& t);
};

}  // namespace tw
