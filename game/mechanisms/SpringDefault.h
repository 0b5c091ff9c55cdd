#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/BoxCollider2D.h"

namespace tw {

// A spring pad: a release plays its animation and switches the push collider on for a moment. A
// release in progress ignores further calls, so a spring fires at most once every 0.6 s.
class SpringDefault : public Behaviour {
public:
    static constexpr float PushSeconds = 0.3f;
    static constexpr float RestSeconds = 0.3f;

    std::string SpringAction = "release";
    Ref<SkeletonAnimation> skeletonAnimation;  // looked up when created
    Ref<BoxCollider2D> pushCollider;           // disabled when created
    bool _active = false;                      // a release is in progress
    // The velocity a monster standing on the pad is thrown with (world units per second); zero leaves
    // monsters to the push like any other body.
    Vector2 MonsterLaunch;

    void SpringActive();
    Sequence SetActiveColider();
    void ThrowMonsters();

    void Awake() override;
    static void Reflect(TypeInfo<SpringDefault>& t);
};

}  // namespace tw
