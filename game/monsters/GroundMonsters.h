#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/audio/AudioClip.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

class SoundManager;

// A ground monster that stands until its sight ray (6 units along its facing, half a unit above
// its feet) meets the hero, then walks at it and bites on touch; lava and fire kill it with smoke.
// A bubble or a machine locks it (kinematic, BoxStand hidden, second idle) and lets it go again at
// the scene root. The four kinds differ in small ways, each set by its own class below.
class GroundMonster : public LockedObject {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string idle = "idle", idle2 = "idle2", walk = "walk", Die = "die";
    Ref<Rigidbody2D> _rigidbody2D;  // looked up when created
    uint32_t LayerHero = 0;         // layer bits of the sight ray: the hero and whatever hides it
    Ref<GameObject> FxAttack;       // shown where the monster bites
    Ref<GameObject> BoxStand;       // what it stands on; hidden while locked
    bool isLock = false;            // locked, or done with the hero: no behaviour at all
    bool isAttack = false;
    bool isAutoMove = false;  // walking at the hero
    float Speed = 1;          // world units per second
    bool IsDie = false;

    void LockObject() override;
    void UnLockObject() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    Sequence AttackMonster();

    static void Reflect(TypeInfo<GroundMonster>& t);

protected:
    // The ways the kinds differ.
    float sightLength_ = 6;
    bool anyHitIsHero_ = false;       // a hit on the mask starts the walk without a tag test
    bool loseSightStops_ = false;     // a hit that is not the hero stops the walk
    float deadZone_ = 0;              // inside it the monster neither turns nor changes speed
    bool runsAfterTheEnd_ = false;    // goes on when the hero is dead or has won
    bool patrols_ = false;            // walks with the wall ray instead of at the hero
    bool trapKills_ = false;
    bool shieldStopsBite_ = true;
    bool killAfterBite_ = false;      // the hero dies when the bite ends, not when it starts
    bool unlockStopsWalk_ = false;

    void DieInLava();
    void DieOf(AudioClipPtr SoundManager::*clip);
    virtual void Walk();

private:
    Ref<Collider2D> collider_;  // its own contact box
};

class MonsterLv129 : public GroundMonster {
public:
    MonsterLv129() { loseSightStops_ = true; }
    void MonsterDie();
    void MonsterFlip();
    static void Reflect(TypeInfo<MonsterLv129>& t);
};

// Once walking it walks until something else stops it; turns only past 0.1 units either side.
class MonsterLv115 : public GroundMonster {
public:
    MonsterLv115() { deadZone_ = 0.1f; }
    static void Reflect(TypeInfo<MonsterLv115>& t);
};

// Shorter sight (5) that starts on anything of its mask; traps kill it too.
class MonsterLv68 : public GroundMonster {
public:
    MonsterLv68() {
        sightLength_ = 5;
        anyHitIsHero_ = true;
        deadZone_ = 0.1f;
        trapKills_ = true;
        unlockStopsWalk_ = true;
    }
    void MonsterDie();
    static void Reflect(TypeInfo<MonsterLv68>& t);
};

// Once it has seen the hero it patrols for good, turning at walls, whatever becomes of the hero;
// its bite goes through a shield, and the hero dies as the bite ends.
class MonsterOnlyOneDirectLv174 : public GroundMonster {
public:
    uint32_t LayerGround = 0;  // layer bits of the wall ray
    MonsterOnlyOneDirectLv174() {
        runsAfterTheEnd_ = true;
        patrols_ = true;
        shieldStopsBite_ = false;
        killAfterBite_ = true;
    }
    static void Reflect(TypeInfo<MonsterOnlyOneDirectLv174>& t);

protected:
    void Walk() override;
};

}  // namespace tw
