#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/launchers/LaunchContacts.h"

namespace tw {

// A level's boxing glove: its punch is a state of the animator on the object (the state moves the
// fist, whose collider shoves what it meets). The kinds differ in what else a punch or a touch does.
class LevelGlove : public Behaviour {
public:
    Ref<Animator> animator;  // looked up when created

    void Awake() override;
    static void Reflect(TypeInfo<LevelGlove>& t);

protected:
    // The punch sound and the punch state, from its start.
    void Punch(const std::string& state, bool withSound = true);
};

// Punches on every switch change (the switch's state is ignored).
class GloverLv10 : public LevelGlove {
public:
    std::string GlocerLv10 = "GloverLv10";  // the punch state
    void ChangeGloverDone(bool);
    static void Reflect(TypeInfo<GloverLv10>& t);
};

// As GloverLv10, and a rock ball the glove hits is driven on by a force of (300, 4).
class GloverLv43 : public LevelGlove {
public:
    static constexpr Vector2 RockForce{300, 4};
    std::string GloverLv10 = "GloverLv10";  // the punch state
    void ChangeGloverDone(bool);
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<GloverLv43>& t);
};

// A guard glove: the hero touching it is punched away with friction by (20, 0), silently.
class GloverLv47 : public LevelGlove {
public:
    static constexpr Vector2 HeroPush{20, 0};
    std::string GlocerLv10 = "GloverLv10";
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<GloverLv47>& t);
};

// Notes the hero and a wooden box in its reach; a punch pushes the hero with friction by
// VeclocityHero and gives the box Veclocity.
class GloverLv48 : public LevelGlove {
public:
    std::string GlocerLv10 = "GloverLv10";
    Vector2 Veclocity{-31, 0};      // the box's velocity, world units per second
    Vector2 VeclocityHero{-22, 0};  // the hero's push
    bool haveHero = false, haveRockBall = false, haveMonster = false;
    Ref<Rigidbody2D> rigidbody2DRockBall;  // the box in reach

    void ChangeGloverDone(bool);
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<GloverLv48>& t);

private:
    ContactCount heroContacts_;
};

// A button punches (sound and state); the hero touching the glove is pushed with friction by AddForce.
class GloverLv81 : public LevelGlove {
public:
    std::string GlocerLv10 = "GloverLv10";
    Vector2 AddForce{100, 0};
    bool haveHero = false;

    void ChangeGloverDone();
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<GloverLv81>& t);
};

}  // namespace tw
