#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;
class BoxCollider2D;
class DistanceJoint2D;

// A rock that slides up and down between two world heights, at its own pace each way.
class RockLv8 : public Behaviour {
public:
    float PossY1 = 0;     // world y of stop 1
    float PossY2 = 0;     // world y of stop 2
    float timeMove1 = 1;  // seconds per world unit towards stop 1
    float timeMove2 = 2;  // seconds per world unit towards stop 2
    TweenHandle tweenMove;
    Ref<AudioSource> audioSource;

    void MovePoos1();
    void MovePoos2();

    void Awake() override;
    static void Reflect(TypeInfo<RockLv8>& t);

private:
    void MoveTo(float y, float secondsPerUnit);
};

// A stone platform that must not crush the hero: it stops when it would come down on something
// under it, and carries the hero standing on it.
class RockLv10 : public Behaviour {
public:
    float PossY1 = 0;          // bar local y of the first stop
    float PossY2 = 0;          // bar local y of the second stop (target of true)
    float timeMove = 0.3f;     // seconds per unit
    uint32_t layerHitCast = 0;  // layer bits of what the stone must not come down on
    Ref<GameObject> bar;
    Ref<BoxCollider2D> boxCollider2D;  // the bar's, fetched when created
    TweenHandle moveTweener;
    Vector3 _startPoss;  // bar local position when created
    Ref<AudioSource> _audioSource;

    void MovePoos(bool t);
    void MovePoos(float t);  // places the bar at once
    // True when something on layerHitCast lies just under the bar.
    bool SomethingUnder() const;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<RockLv10>& t);
};

// A stone bar placed between two local heights by a fraction (a slider or a wheel drives it).
class RockLv14 : public Behaviour {
public:
    float PossY1 = 0;
    float PossY2 = 0;
    Ref<GameObject> bar;
    Vector3 startPoss;  // bar local position when created

    void MovePoosFloat(float t);

    void Awake() override;
    static void Reflect(TypeInfo<RockLv14>& t);
};

// A rock ball hanging from a rope whose length a control sets.
class RockBallLv43 : public Behaviour {
public:
    Ref<DistanceJoint2D> distanceJoint2D;
    float StartJoint = 0;  // rope length at 0
    float EndJoint = 0;    // rope length at 1

    void ChangDistanceJoint2DFloat(float t);

    static void Reflect(TypeInfo<RockBallLv43>& t);
};

// Adds rocks at a spawn point, up to a limit.
class SpawnRockLv187 : public Behaviour {
public:
    Ref<GameObject> Rock;  // the rock copied; also where copies appear
    int CountRockMax = 0;
    int CountRock = 0;

    void SpawnRock();

    static void Reflect(TypeInfo<SpawnRockLv187>& t);
};

}  // namespace tw
