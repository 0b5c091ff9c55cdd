#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// A crane whose chained load a lever raises and lowers: turning it on winds the chain to chainMoveOn
// and the two wheels to wheelRotationOn, off back to chainMoveOff; a reversal half-way takes only the
// share of actionTime that is left.
class Crane : public Behaviour {
public:
    Ref<AudioSource> audioPullChains;      // loops while the chain moves
    Ref<AudioSource> audioPullChainsDone;  // once, when the chain has wound fully on
    Ref<AudioSource> audioWheel;           // while the wheels turn
    float actionTime = 2;                  // seconds of a full travel
    Ref<GameObject> wheel;
    Ref<GameObject> wheel2;
    Vector3 wheelRotationOn{0, 0, 100};    // wheel local rotation when on, degrees
    Vector3 wheelRotationOff;              // and when off
    Ref<GameObject> chainObject;           // the chain and its load, moved in local y
    Vector2 chainMoveRange;                // kept for the level's notes; nothing reads it
    float chainMoveOn = 0;                 // chain local y when on
    float chainMoveOff = 0;                // and when off
    bool lastChange = false;               // the last state served
    TweenHandle wheelRotateTweener;
    TweenHandle wheel2RotateTweener;
    TweenHandle chainMoveTweener;

    // The lever's new state; a repeat of the last one is ignored.
    void OnSwitchLeverChangeDone(bool isOn);

    // The chain starts where the crane's state says (off unless lastChange is set), so a level never
    // sees it jump on the first pull.
    void Start() override;
    static void Reflect(TypeInfo<Crane>& t);
};

// The crane of a steering wheel: while the wheel turns the way Direct_Left_Run names, the chain
// follows the wheel's fraction from chainMoveOn (0) to chainMoveOff (1).
class CraneLv3 : public Behaviour {
public:
    Ref<GameObject> chainObject;
    float chainMoveOn = 0;
    float chainMoveOff = 0;
    bool Direct_Left_Run = false;  // the wheel direction (its isOn) that drives the chain
    Vector3 steelCenterPosition;   // the chain's local position when first active

    void OnSteeringWheelChanged(float leverRotatePercent, bool isOn);
    // The same for a wheel that reports only its fraction: it drives the chain whatever the direction.
    void OnSteeringWheelPercent(float leverRotatePercent);

    void Start() override;
    static void Reflect(TypeInfo<CraneLv3>& t);
};

}  // namespace tw
