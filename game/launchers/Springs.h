#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/launchers/LaunchContacts.h"

namespace tw {

class MonsterBase;

// A level's spring pad. Its trigger (on the same object) notes what stands on it; SpringActive plays
// the release once on track 0 with its sound and throws what is there. Unlike the plain spring there
// is no lock: every call throws again.
class LevelSpring : public Behaviour {
public:
    std::string SpringAction = "release";  // the release animation
    Vector2 Direct{4, 8};                  // the hero's push, world units per second
    Ref<SkeletonAnimation> skeleton;       // looked up when created
    bool haveHero = false;

    void SpringActive();

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<LevelSpring>& t);

protected:
    void PlayRelease();
    virtual void Launch() = 0;
    // What a kind of spring notes besides the hero (the hero is noted before this is called).
    virtual void Entered(Collider2D* other) { (void)other; }
    virtual void Left(Collider2D* other) { (void)other; }
    HeroController* hero() const { return haveHero ? hero_.Get() : nullptr; }

private:
    ContactCount heroContacts_;
    Ref<HeroController> hero_;
};

// Pushes the hero with friction (its default throws up and to the left).
class SpringLv4 : public LevelSpring {
public:
    SpringLv4() { Direct = {-3, 3}; }
    static void Reflect(TypeInfo<SpringLv4>& t);

protected:
    void Launch() override;
};

// Throws the hero without friction, and the level-5 cart standing on it, which stops driving itself.
class SpringLv5 : public LevelSpring {
public:
    Vector2 DirectCartLv5{2, 6};  // the cart's velocity, world units per second
    Ref<GameObject> CartLv5;      // the cart on the pad

    static void Reflect(TypeInfo<SpringLv5>& t);

protected:
    void Launch() override;
    void Entered(Collider2D* other) override;
    void Left(Collider2D* other) override;
};

// Throws the hero plainly (its push adds to how it moves) and a rock ball on it.
class SpringLv17 : public LevelSpring {
public:
    Ref<Rigidbody2D> RockBall;
    static void Reflect(TypeInfo<SpringLv17>& t);

protected:
    void Launch() override;
    void Entered(Collider2D* other) override;
    void Left(Collider2D* other) override;
};

// Throws the hero with friction, a rock ball, and a monster (through its own jump).
class SpringLv47 : public LevelSpring {
public:
    Ref<Rigidbody2D> _haveRockBall;
    Ref<MonsterBase> _haveMonster;
    static void Reflect(TypeInfo<SpringLv47>& t);

protected:
    void Launch() override;
    void Entered(Collider2D* other) override;
    void Left(Collider2D* other) override;
};

// A pad that throws the hero the moment it lands, with friction and straight up by default; its
// button only plays the release.
class SpringLv81 : public LevelSpring {
public:
    SpringLv81() { Direct = {0, 20}; }
    static void Reflect(TypeInfo<SpringLv81>& t);

protected:
    void Launch() override {}
    void Entered(Collider2D* other) override;
};

}  // namespace tw
