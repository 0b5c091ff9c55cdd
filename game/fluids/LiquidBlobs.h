#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

// Lava and water as single blobs (bodies of their own) rather than particles.

// A lava blob that turns to stone when water or cooled rock touches it; with DestroyCollisionGround
// it is gone on reaching the ground.
class LavaLevel66 : public Behaviour {
public:
    Ref<GameObject> Rock;  // the stone look, shown once cooled
    Ref<GameObject> Lava;  // the hot look, hidden once cooled
    bool DestroyCollisionGround = false;

    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<LavaLevel66>& t);
};

// A water blob that is gone on touching lava, cooled rock or the ground.
class WaterLevel66 : public Behaviour {
public:
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<WaterLevel66>& t);
};

// A ball of leaves that burns up in lava, hissing and smoking.
class Laves_ballLv18 : public Behaviour {
public:
    static constexpr float SmokeSeconds = 2.0f;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<Laves_ballLv18>& t);
};

// Scatters Count copies of its Object (an object of the level, usually kept inactive) along a line
// one unit either side of it when the level starts: a heap of blobs to pour.
class LavaBinLv66 : public Behaviour {
public:
    int Count = 0;
    Ref<GameObject> Object;

    void Start() override;
    static void Reflect(TypeInfo<LavaBinLv66>& t);
};

}  // namespace tw
