#pragma once
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/launchers/LaunchContacts.h"

namespace tw {

// A trampoline: whatever lands on its trigger and carries one of the tags listed in AddTagTrigger
// bounces at once (the release plays once on track 0 with the spring's sound). The hero is pushed;
// any other body takes the bounce as its velocity. Objects of other tags are ignored.
class LevelJumper : public Behaviour {
public:
    Ref<SkeletonAnimation> skeleton;           // looked up when created
    std::string animation = "jump";            // the bounce animation
    std::vector<Ref<Transform>> AddTagTrigger;  // objects whose tags bounce (one entry per tag)

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<LevelJumper>& t);

protected:
    virtual Vector2 Bounce() const = 0;              // world units per second
    virtual void PushHero(HeroController* hero) = 0;  // with or without friction, by kind
};

// Bounces by AddVeclocity; the hero is pushed with friction.
class JumperLv18 : public LevelJumper {
public:
    Vector2 AddVeclocity{-3, 3};
    static void Reflect(TypeInfo<JumperLv18>& t);

protected:
    Vector2 Bounce() const override { return AddVeclocity; }
    void PushHero(HeroController* hero) override { hero->AddForceFriction(AddVeclocity); }
};

// Bounces by AddVeclocity, which a switch sets to force1 or force2; the hero is pushed without
// friction.
class JumperLv65 : public LevelJumper {
public:
    Vector2 AddVeclocity{-3, 3};
    Vector2 force1{0, 10};
    Vector2 force2{5, 1};

    void SetForce(bool t);
    static void Reflect(TypeInfo<JumperLv65>& t);

protected:
    Vector2 Bounce() const override { return AddVeclocity; }
    void PushHero(HeroController* hero) override { hero->AddForceFriction0(AddVeclocity); }
};

// Bounces along its own up axis by force (a turned trampoline throws aslant); the hero with friction.
class JumperLv70 : public LevelJumper {
public:
    float force = 3;
    static void Reflect(TypeInfo<JumperLv70>& t);

protected:
    Vector2 Bounce() const override;
    void PushHero(HeroController* hero) override { hero->AddForceFriction(Bounce()); }
};

}  // namespace tw
