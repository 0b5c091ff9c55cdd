#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Prefab.h"

namespace tw {

// The small walker a spawner sends out: it walks along its facing and never attacks; a pipe
// ("PiPe") holds it while it is inside, and reaching "Ground" sends it back to the pool.
class MonsterLv53 : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string Walk = "walk", Die = "die", Idle = "idle", Attack = "attack";
    Ref<Rigidbody2D> _rigidbody2D;  // looked up when created
    float SpeedMove = 2;
    bool IsLock = false;
    Vector2 currentVelocity;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<MonsterLv53>& t);

private:
    void Touch(Collider2D* other);
    void Leave(Collider2D* other);
    bool started_ = false;  // its skeleton is ready: the first walk starts in Start
};

// Sends out a walker from the pool at its position at once and then every second, until the hero
// has won or died.
class SpawnMonsterLv53 : public Behaviour {
public:
    static constexpr float Period = 1.0f;  // seconds between walkers

    Prefab Monster53;

    void Start() override;
    void SpawnMonter();
    static void Reflect(TypeInfo<SpawnMonsterLv53>& t);

private:
    Sequence SpawnForever();
};

}  // namespace tw
