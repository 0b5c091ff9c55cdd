#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;
class LockedObject;

// A claw machine whose carriage (this object) runs along a rail between two local x, with a rope
// that drops the claw and winds it back up. The claw closes on the hero or on a tagged object
// carrying a LockedObject the moment its trigger touches it, carries it, and lets go on RoMocUnlock.
// Driven by the level's rail switch or slider, drop button, probe button and release button.
class RoMocLv15 : public Behaviour {
public:
    float PossX1 = 0;            // rail end reached with MovePoosXBool(true), local x
    float PossX2 = 0;            // the other end
    float PossY1 = 0;            // rope (RopeLope) local y when wound up
    float PossY2 = 0;            // rope local y at the bottom of a fixed drop
    float DistanceMax = 15;      // longest probing descent, world units
    Ref<GameObject> Hook2_1;     // the fingers
    Ref<GameObject> Hook2_2;
    Ref<GameObject> TargetHero;  // holding point inside the claw
    Ref<GameObject> RopeLope;    // the rope and claw that move down and up
    Ref<GameObject> MachineDetail;  // a gear the slider turns
    Ref<GameObject> HookBase;    // the claw head: swings when the carriage starts, origin of the probe
    float timeMove = 0.3f;       // seconds per unit of rope travel
    float timeMoveX = 1;         // seconds per unit of rail travel
    float SpeedMoveYRaycast = 3; // probing descent, units a second
    Vector3 startPoss;           // own and rope local positions when created
    Vector3 startPossRopeLope;
    TweenHandle moveTweener;     // rope
    TweenHandle moveTweenerX;    // rail
    TweenHandle AngleTweener;    // head swing
    bool haveHero = false;       // the hero is inside the claw's trigger
    bool isLock = false;         // closed on something (or closed empty by a direct lock)
    bool isRunRomocX = false;    // the carriage moves
    bool isRunRomocY = false;    // the rope moves
    Ref<LockedObject> lockedObject;         // the object caught, until it is let go
    std::vector<Ref<GameObject>> AddTagTrigger;  // objects whose tags the claw may grab
    Ref<AudioSource> audioSource;           // the motor, on this object
    bool moveYCheckRaycast = false;         // a probing descent is running
    std::vector<std::string> LayerHit;      // layers that stop a probing descent
    bool isClick = false;
    bool isFirtClick = false;

    // To PossX1 (true) or PossX2 (false) at timeMoveX a unit; ignored while the rope moves.
    void MovePoosXBool(bool toFirst);
    // Straight to the fraction t (clamped) of the rail from PossX1 to PossX2; the gear turns 1800° over it.
    void MovePoosXFloat(float t);
    // A fixed drop to PossY2 and back (the argument is unused); ignored while closed or moving.
    void MovePoos(bool unused);
    // A probing drop until the probe box meets LayerHit, DistanceMax or a catch, then back.
    void MoveYCheckRaycast(bool unused);
    void RoMocLock();
    void RoMocUnlock();
    Sequence RoMocUnlockCroutine();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<RoMocLv15>& t);

private:
    float RopeY() const;
    bool HoldingHero() const;
    void RaiseRopeTo(float y, float seconds);
    SequenceHandle unlock_;
    int heroContacts_ = 0;  // the hero's colliders inside the trigger
};

}  // namespace tw
