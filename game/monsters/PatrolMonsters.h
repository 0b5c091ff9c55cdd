#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/creatures/MonsterBase.h"

namespace tw {

// Patrolling monsters watch a strip 30 units wide around them. They walk at their horizontal
// scale (scale 1 walks 1 unit a second) and turn at walls; their bites are a monster's.

// Stands until the hero shows in its strip (half a unit high, half a unit up), then chases it:
// facing the hero once it is 0.2 to the right or 0.1 to the left, patrolling while it is out of
// sight. Lava and fire kill it.
class MonsterLv89 : public Behaviour {
public:
    uint32_t LayerGround = 0, LayerHero = 0;
    Ref<Rigidbody2D> _rigidbody2D;
    bool isAutoMove = false;  // set when created; a bite clears it
    bool isLock = false;      // set when it starts: waiting for the hero
    bool IsDie = false;
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string attack = "attack", idle1 = "idle", idle2 = "idle2", walk = "walk", Die = "die";
    Ref<GameObject> FxAttack;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    Sequence AttackMonster();
    static void Reflect(TypeInfo<MonsterLv89>& t);

private:
    Ref<Collider2D> collider_;
};

// As MonsterLv89, checked every frame and with no standing still: a pipe's suction ("absorb_pipe")
// carries it while it is inside; it may start locked (waiting for the hero) from the level.
class MonsterLv80 : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string idle = "idle", walk = "walk", Die = "die", idle2 = "idle2";
    Ref<Rigidbody2D> _rigidbody2D;
    uint32_t LayerHero = 0, LayerGround = 0;
    Ref<GameObject> FxAttack;
    Ref<GameObject> BoxStand;
    bool isLock = false, isPipe = false, isAttack = false;
    bool IsDie = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    Sequence AttackMonster();
    static void Reflect(TypeInfo<MonsterLv80>& t);

private:
    Ref<Collider2D> collider_;
};

// Patrols until the hero shows in its strip (one unit high around it), then roars once: the hero
// is stunned where it stands and the monster stands facing it. A spring can throw it; lava burns
// it away.
class MonsterLv16 : public MonsterBase {
public:
    static constexpr float JumpSeconds = 0.5f;

    uint32_t LayerGround = 0, LayerHero = 0;
    Ref<Rigidbody2D> _rigidbody2D;  // looked up when created
    bool isAutoMove = false;        // set when created; the roar clears it
    bool isLock = false;            // no roar while set
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string attack = "attack", attack2 = "roar", idle = "idle", walk = "walk", burn = "burn";
    Ref<GameObject> FxAttack, FxAttack2;  // the bite; the roar, shown at the hero
    Vector3 _localScaleDefault{1, 1, 1};  // world scale when created

    void MonsterJump(Vector2 jump) override;
    void LockMonster(bool locked) { isLock = locked; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    Sequence AttackMonster();
    Sequence MonsterJumpCoroutine();
    static void Reflect(TypeInfo<MonsterLv16>& t);

private:
    Ref<Collider2D> collider_;
    SequenceHandle jump_;
    bool burning_ = false;  // in lava: it burns away where it is
};

// Drawn facing left at scale 1: once the hero shows in its strip it runs at it at `speed`, and
// runs right when it loses sight. It pauses a moment before it bites; fire burns it where it is.
class MonsterLv61 : public Behaviour {
public:
    static constexpr float BiteDelay = 0.2f;

    Ref<Rigidbody2D> _rigidbody2D;
    bool isAutoMove = false;
    bool isDie = false;
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string attack = "attack", attack2 = "attack2", idle = "idle", walk = "walk", burn = "burn";
    float speed = 2;
    Ref<GameObject> FxAttack;
    uint32_t LayerHero = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    Sequence AttackMonster();
    static void Reflect(TypeInfo<MonsterLv61>& t);

private:
    Ref<Collider2D> collider_;
};

}  // namespace tw
