#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// A tilting block turned between two angles by the level's controls.
class TriBlockLv10 : public Behaviour {
public:
    float Angle1 = 0;       // degrees, target of true
    float Angle2 = 0;       // degrees, target of false
    float timeMove = 0.2f;  // seconds a turn
    TweenHandle tweenAngle;
    Ref<GameObject> Elevator;  // the block that turns

    void ChangeAngleDone(bool t);

    static void Reflect(TypeInfo<TriBlockLv10>& t);
};

// The end of a see-saw: a rock ball landing on it while the hero stands there throws the hero.
class TriBlockLv29 : public Behaviour {
public:
    Vector2 AdForceHero{1, 1};  // the throw
    bool haveHero = false;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<TriBlockLv29>& t);

private:
    Ref<GameObject> hero_;
};

// A sliding bar that carries the hero and stops dead where it is when the hero dies.
class Box_control_TrapLv30 : public Behaviour {
public:
    float PossIn = 0;    // local coordinate of true, and of 0 for the float moves
    float PossOut = 0;   // local coordinate of false, and of 1
    Ref<GameObject> Bar;
    float MoveTime = 0.2f;  // seconds a move
    bool _playAwake = false;  // move in as soon as the level starts
    Vector3 possBar;        // bar local position when created
    TweenHandle barTween;
    bool NonTriggerHero = false;
    Ref<AudioSource> audioSource;

    void ChangInOutBool(bool t);
    void ChangInOutBool_TransY(bool t);
    void ChangInOutFloat(float t);
    void ChangInOutFloat_TransY(float t);

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<Box_control_TrapLv30>& t);

private:
    void Move(bool t, bool alongY, bool withSound);
    void Place(float t, bool alongY);
};

}  // namespace tw
