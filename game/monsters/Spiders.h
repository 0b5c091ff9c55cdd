#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

// What every spider has: its skeleton, its animations, its body and the bite effect. A spider that
// touches the hero jumps on it and bites (the hero dies by the spider, locked, its body hidden for
// two seconds); after a bite the spider stays where it is for good.
class SpiderBase : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string Walk = "walk", Die = "die", Idle = "idle", Attack = "attack";
    Ref<Rigidbody2D> _rigidbody2D;   // looked up when created
    Ref<GameObject> FxMonterSpider;  // the bite, shown where the spider is
    bool IsAttack = false;           // has bitten (or, for some, is dead): stops for good

    void Awake() override;
    void Start() override;

    Sequence SpiderAttack();

    static void Reflect(TypeInfo<SpiderBase>& t);

protected:
    bool jumpsOnHero_ = true;  // moves onto the hero as it bites
    bool waitsInPlace_ = false;  // a hanging spider: idles when the hero is already dead or has won
    virtual void BeforeBite() {}
    // SpiderDeath, the lava smoke if `smoke`, then the death routine marking `deadFlag`.
    void DieAs(bool& deadFlag, bool smoke);
};

// A spider that walks its ledge, turning at walls; lava, fire and traps kill it. A machine locks it
// (kinematic) and a glove pins it (body still dynamic); let go, it walks again a second later.
class MonsterLv64 : public SpiderBase {
public:
    float SpeedMove = 1;
    float DistanceHit = 1;             // wall-ray length
    Vector3 OffsetPosHit{0, 1, 0};     // half of it is the wall ray's origin above the position
    bool IsDie = false;
    bool IsLocked = false;
    uint32_t LayerGround = 0;

    void MonsterLocked();
    void MonsterUnLocked();
    void MonsterLockedGlover();
    void MonsterUnLockedGlover();

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<MonsterLv64>& t);

private:
    Sequence UnlockLater();
    SequenceHandle unlock_;
};

// Walks straight on at SpeedMove along its facing; lava kills it.
class MonsterLv50 : public SpiderBase {
public:
    float SpeedMove = 1;
    Vector2 currentVelocity;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<MonsterLv50>& t);
};

// Walks its ledge, turning at walls seen on a ray half a unit up; lava kills it.
class MonsterLv51 : public SpiderBase {
public:
    float SpeedMove = 1;
    float DistanceHit = 1;
    bool IsDie = false;
    uint32_t LayerGround = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<MonsterLv51>& t);

protected:
    virtual float WallRayLength() const { return DistanceHit; }
};

// As MonsterLv51 (wall ray of one unit), and a rock ball landing on its head crushes it; one
// rolling into its side does not.
class MonsterLv60 : public MonsterLv51 {
public:
    uint32_t LayerRockBall = 0;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<MonsterLv60>& t);

protected:
    float WallRayLength() const override { return 1; }

private:
    void HitByRock();
};

// Hangs (a kinematic body) until ActiveMonster lets it drop; bites a hero it touches.
class MonsterLv81 : public SpiderBase {
public:
    MonsterLv81() {
        jumpsOnHero_ = false;
        waitsInPlace_ = true;
    }
    void ActiveMonster();
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<MonsterLv81>& t);
};

// Hangs until ActiveMonster drops it; a leaf ball it meets is caught and the spider climbs back to
// where it hung, and holds still from then on.
class MonsterLv94 : public SpiderBase {
public:
    std::string Attack2 = "attack2";
    Ref<GameObject> FxLeavesBall;  // the caught ball, shown under the spider once it is back up
    Vector3 StartPoss;             // where it hung, kept when created
    bool IsLocked = false;

    MonsterLv94() {
        jumpsOnHero_ = false;
        waitsInPlace_ = true;
    }
    void ActiveMonster();
    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<MonsterLv94>& t);

protected:
    void BeforeBite() override { IsLocked = true; }

private:
    void CatchBall(GameObject* ball);
};

}  // namespace tw
