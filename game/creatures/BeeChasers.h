#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/nav/NavAgent.h"

namespace tw {

// Bees that fly after the hero with the path-finding agent on their object and sting it when they
// touch it: the hero is held, hidden under the sting effect, and dies 2 s later. One sting at a
// time: while the effect shows, further touches do nothing. The art faces left.
class BeeChaser : public Behaviour {
public:
    static constexpr float StingSeconds = 2.0f;
    static constexpr float AimAbove = 0.6f;  // the bees aim this far above the hero's feet

    Ref<SkeletonAnimation> skeletonAnimation;  // the first under the object when not set
    std::string anim_idle, anim_fly_leave, anim_fly_comeback;
    Ref<GameObject> BeeAttackFx;  // the sting effect

    Sequence BeeAttack();

    void OnTriggerEnter2D(Collider2D* other) override;

protected:
    // Which tests keep a touch from becoming a sting.
    struct StingRules {
        bool spareShielded = true;
        bool spareLocked = true;
        bool spareOutOfPlay = true;  // won or dead
        bool unlockBeforeShowing = false;
    };
    virtual StingRules Rules() const { return {}; }
    // Whether a touch starts the sting at all (BeeAttack's own tests come after).
    virtual bool StartsSting() const { return true; }
    // A sting has begun (the hero is held).
    virtual void OnSting() {}

    NavAgent* Agent();
    // Faces a world x: the art turns round for a point to the right.
    void Face(float x);
    // The hero's aim point, or nothing when there is no hero in play.
    static bool HeroAim(Vector2& out, float above);
    // A hop: a random point within `radius` of home, or `heroChance` times in 100 the hero's aim.
    static Vector2 HopTarget(Vector2 home, float radius, int heroChance, float above);
    // Sends the agent there and faces that way.
    void FlyTo(Vector2 target);
    template <class T>
    static void ReflectFields(TypeInfo<T>& t);

    Ref<NavAgent> _agent;  // looked up on first use
};

// A swarm bee: hops about its home (now and then at the hero) until roused; roused, it flies to
// Target1 and from there keeps flying at the hero.
class BeeLv232 : public BeeChaser {
public:
    static constexpr int AimAtHeroChance = 30;  // in 100, per hop

    bool _active = false;  // chasing the hero
    Ref<GameObject> Target1;
    float DelayBetweenPoints = 1;  // seconds between hops
    float DistanceRandom = 1;      // world units, radius of a hop about home
    Vector2 _positionDefault;      // home
    Vector2 newTarget;

    void ActiveAutoMove();
    Sequence WaitAndMove();
    Sequence WaitAndMovePlayer();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<BeeLv232>& t);

private:
    void Hop();
    void Chase();
    void Listen(bool hop, bool on);
    SequenceHandle step_;
    int hopIds_[2] = {0, 0}, chaseIds_[2] = {0, 0};
};

// A bee that hops about its home, half its hops at the hero, and stops wandering once it stings.
// A fan's blow stops it; 2 s after the blow ends it makes Target its new home, close about it.
class BeeLv233 : public BeeChaser {
public:
    static constexpr int AimAtHeroChance = 50;
    static constexpr float AimAboveHero = 0.3f;
    static constexpr float BlownSeconds = 2.0f;

    Ref<Transform> Target;  // home after a fan
    float DelayBetweenPoints = 1;
    float DistanceRandom = 1;
    Vector2 _positionDefault;
    Vector2 newTarget;

    Sequence WaitAndMove();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<BeeLv233>& t);

protected:
    void OnSting() override;

private:
    void Hop();
    void Listen(bool on);
    Sequence IEAfterFan();
    SequenceHandle step_;
    int ids_[2] = {0, 0};
};

// A bee that first flies to Target1 and, once there, flies at the hero every frame.
class BeeLv38 : public BeeChaser {
public:
    Ref<GameObject> Target1;
    bool active = false;  // reached Target1: hunting

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<BeeLv38>& t);

protected:
    StingRules Rules() const override { return {.spareLocked = false}; }

private:
    int arrivedId_ = 0;
};

// A bee that flies at the hero every frame from the start. It stings a shielded hero too, never a
// held one.
class BeeLv116 : public BeeChaser {
public:
    void Awake() override;
    void Update() override;
    static void Reflect(TypeInfo<BeeLv116>& t);

protected:
    StingRules Rules() const override {
        return {.spareShielded = false, .spareOutOfPlay = false, .unlockBeforeShowing = true};
    }
    bool StartsSting() const override;
};

}  // namespace tw
