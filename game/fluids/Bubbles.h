#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/flow/Tween.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

class Collider2D;
class HeroController;

// Bubbles catch the hero or an object on a trigger contact and float it up until spikes ("SharpLv7")
// pop them. What they hold is placed at PossHero, parented to the bubble and locked (the hero through
// LockMoveAnimOff, an object through its LockedObject); popping lets it go where the bubble is.
// BubbleCarrier holds what every bubble shares; the members differ in what they catch, how they move
// and whether a popped bubble comes back (BubbleLv7) or is gone (the others, made again by a maker).
class BubbleCarrier : public Behaviour {
public:
    static constexpr float LiftOnCatch = 0.3f;       // world units the bubble jumps up when it catches
    static constexpr float PopEffectSeconds = 1.0f;

    float SpeedMove = 1;                       // rising speed, world units per second
    Ref<Transform> PossHero;                   // holding point
    Ref<GameObject> BoxStand;                  // a surface on top, shown while carrying
    Ref<SkeletonAnimation> skeletonAnimation;  // looked up when created
    std::string move = "move";
    Ref<Rigidbody2D> _rigidbody2D;             // looked up when created
    bool IsUp = false;                         // rising
    Ref<HeroController> heroController;        // the hero while carried
    Ref<tw::LockedObject> LockedObject;        // the object while carried

    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<BubbleCarrier>& t);

protected:
    void FetchParts();
    // Contacts: what to do with a hero or an object touching the bubble, and with the spikes.
    virtual void TryCatch(GameObject* other) = 0;
    virtual void Pop() = 0;
    virtual Vector2 RiseVelocity() const { return {0, SpeedMove}; }
    // The catch: the bubble starts carrying (the surface shown, the body free, a small jump up).
    void BeginCarry();
    // The hero into the bubble at the holding point; `faceRight` turns it to face right first.
    void PlaceHero(HeroController* hero, bool faceRight);
    // An object into the bubble at `at` (world), locked.
    void PlaceObject(tw::LockedObject* object, Vector3 at);
    // Sound and the rise; by default it starts at once.
    virtual void StartRising();
    // Lets go of the hero and the object; `heroWhole` gives the hero its surface back and has its
    // trigger capsule look again at what it touches.
    void Release(bool heroWhole);
    void Burst();  // the pop effect at the bubble
    // After a catch: the bubble's sound, its rise and its moving animation.
    void FinishCatch();
    // The pop of the bubbles that do not come back: everything let go whole, the bubble destroyed.
    void PopAndVanish();
    void PlayOnce(const std::string& name);
};

// The bubble of one spot: armed by its maker (its catching collider turned on), it catches the hero
// or a monster, rises, and once popped comes back to where it started, growing from 0.3 of its size.
class BubbleLv7 : public BubbleCarrier {
public:
    static constexpr float RegrowFrom = 0.3f;
    static constexpr float RegrowSeconds = 0.3f;

    std::string anim_action = "action";
    std::string idle = "idle";
    Ref<Collider2D> catcher;  // the catching collider; off until armed
    Vector3 possStart, localScaleStart;
    TweenHandle tweenScale;

    void Awake() override;
    void Arm();
    void ResetBubble();
    static void Reflect(TypeInfo<BubbleLv7>& t);

protected:
    void TryCatch(GameObject* other) override;
    void Pop() override;
};

// A bubble that always catches: the hero (its own surface hidden while carried) or a rock ball
// (held at the bubble's centre); gone once popped.
class BubbleLv156 : public BubbleCarrier {
public:
    std::string anim_action = "action";
    std::string idle = "idle";
    Vector3 possStart, localScaleStart;
    TweenHandle tweenScale;

    void Awake() override;
    static void Reflect(TypeInfo<BubbleLv156>& t);

protected:
    void TryCatch(GameObject* other) override;
    void Pop() override;
};

// A bubble that carries the hero and an object together: a monster, a wooden box or a chest at any
// time, a rock ball only without the hero; gone once popped.
class BubbleLv68 : public BubbleCarrier {
public:
    void Awake() override;
    static void Reflect(TypeInfo<BubbleLv68>& t);

protected:
    void TryCatch(GameObject* other) override;
    void Pop() override;
};

// As BubbleLv68, but a catch first dips it and then turns it upward over about two seconds.
class BubbleLv307 : public BubbleLv68 {
public:
    static constexpr float TurnStep = 0.1f;  // added to the direction's y every TurnStep seconds

    Vector2 _directMove{0, 1};

    Sequence StartMove();
    static void Reflect(TypeInfo<BubbleLv307>& t);

protected:
    Vector2 RiseVelocity() const override { return _directMove * SpeedMove; }
    void StartRising() override;
};

// A rock ball a bubble can hold: still and untouchable while held, free and rolling again after.
class RockBallLv156 : public tw::LockedObject {
public:
    Ref<Rigidbody2D> _rigidbody2D;
    Ref<Collider2D> _collider2D;

    void Awake() override;
    void LockObject() override;
    void UnLockObject() override;
    static void Reflect(TypeInfo<RockBallLv156>& t);
};

}  // namespace tw
