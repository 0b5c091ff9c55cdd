#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Tween.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

// A squirrel that, when a trigger calls SquirrelRun, dashes along x to its chestnut in Speed
// seconds, takes it (the chestnut object goes) and nibbles it.
class SquirrelLv272 : public Behaviour {
public:
    Ref<SkeletonAnimation> _skeletonAnimation;  // the first under the object when not set
    std::string Test2, Run;  // the nibbling and the running animations
    Ref<Transform> ChestNut;
    float Speed = 1;  // seconds of the dash

    void SquirrelRun();

    static void Reflect(TypeInfo<SquirrelLv272>& t);

private:
    TweenHandle run_;
};

// A squirrel with a body: still until SquirrelIsRun, then running the way it faces at Speed units
// a second, falling as its body falls.
class SquirrelLv96 : public Behaviour {
public:
    Ref<Rigidbody2D> _rigidbody2D;  // looked up when created
    Ref<SkeletonAnimation> _skeletonAnimation;
    std::string Idle, Run;
    float Speed = 1;  // world units per second
    bool IsRun = false;
    Vector2 _veclocity;

    void SquirrelIsRun();
    void SquirrelSpeed(float speed);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    static void Reflect(TypeInfo<SquirrelLv96>& t);
};

// A bough whose body keeps the velocity SpeedMove: a branch drifting along, carrying what is on it.
class boughLv272 : public Behaviour {
public:
    Vector2 SpeedMove;  // world units per second
    Ref<Rigidbody2D> rigidbody2D;  // looked up when created

    void Awake() override;
    void FixedUpdate() override;
    static void Reflect(TypeInfo<boughLv272>& t);
};

}  // namespace tw
