#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

// Base of the monsters a launcher (a spring) can throw. The launcher calls MonsterJump with its
// launch velocity on a monster ("Monster" tag) standing on it; the base does nothing.
class MonsterBase : public Behaviour {
public:
    bool isJump = false;  // in a throw
    virtual void MonsterJump(Vector2 jump) { (void)jump; }
    static void Reflect(TypeInfo<MonsterBase>& t);
};

// A small monster that bites a hero touching it (solid or trigger) unless the hero is shielded or has won,
// and can be thrown: its body takes the launch velocity and it counts as in a throw for JumpSeconds
// (a new throw starts that time again), playing its jump animation meanwhile. Lava or fire burns it:
// it stops where it is, in the lava smoke, plays its burn animation once and is gone; a burning
// monster bites no one and can no longer be thrown.
class MonsterSmall : public MonsterBase {
public:
    static constexpr float JumpSeconds = 0.5f;

    Ref<Rigidbody2D> body;  // looked up when created
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string anim_idle = "idle";
    std::string anim_jump = "jump";
    std::string anim_burn = "burn";
    bool isDie = false;  // burning or burnt

    void MonsterJump(Vector2 jump) override;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<MonsterSmall>& t);

private:
    void Touch(GameObject* other);
    void Bite();
    void Burn();
    Sequence IEJumpEnd();
    SequenceHandle jumpEnd_;
};

}  // namespace tw
