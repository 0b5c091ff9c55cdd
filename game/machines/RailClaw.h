#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// What the rail claws share: a carriage (this object) on a rail between two local x, a rope
// (RopeLope) that probes down until its box under the head meets LayerHit and winds back, fingers
// that close on what the claw catches, and the empty snap. What it catches, how it holds it, and
// what else ends a probe belong to each machine; here the drop button releases instead while
// something is held.
class RailClaw : public Behaviour {
public:
    static constexpr float HeadSwingSeconds = 0.6f;

    float PossX1 = 0;            // rail end reached with MovePoosXBool(true), local x
    float PossX2 = 0;            // the other end
    float PossY1 = 0;            // rope local y when wound up
    float PossY2 = 0;            // kept for the level's notes: these claws only probe
    Ref<GameObject> Hook2_1;     // the fingers
    Ref<GameObject> Hook2_2;
    Ref<GameObject> TargetHero;  // holding point inside the claw
    Ref<GameObject> RopeLope;    // the rope and claw that move down and up
    Ref<GameObject> HookBase;    // the claw head, origin of the probe
    float timeMove = 0.3f;       // seconds per unit of rope travel back up
    float timeMoveX = 1;         // seconds per unit of rail travel
    float SpeedMoveYRaycast = 3; // probing descent, units a second
    Vector3 startPoss;           // own and rope local positions when created
    Vector3 startPossRopeLope;
    TweenHandle moveTweener;
    TweenHandle moveTweenerX;
    TweenHandle AngleTweener;
    bool isLock = false;         // closed on something
    Ref<AudioSource> audioSource;  // the motor, on this object
    bool moveYCheckRaycast = false;
    bool isRunRomocY = false;    // the rope moves
    std::vector<std::string> LayerHit;  // layers that stop a probing descent
    bool isClick = false;
    bool isFirtClick = false;

    // To PossX1 (true) or PossX2 (false); ignored while the rope moves.
    void MovePoosXBool(bool toFirst);
    // The drop button: a probing drop, or a release while something is held. The argument is unused.
    virtual void MoveYCheckRaycast(bool unused);
    virtual void RoMocLock() = 0;
    virtual void RoMocUnlock() = 0;

    void Awake() override;
    void Update() override;
    static void Reflect(TypeInfo<RailClaw>& t);

protected:
    // Opens, waits, closes, opens, closes: the claw snapping on nothing.
    Sequence EmptySnap();
    void RestartSnap();
    // Starts a probing descent from where the rope is.
    void StartProbe();
    float RopeY() const;
    // A rail run: whether one may start now, and what the machine marks while it runs.
    virtual bool RailFree() const { return !isRunRomocY; }
    virtual void OnRailRun(bool running) { (void)running; }
    // Seconds the head takes to swing back upright after a rail start of `railSeconds`.
    virtual float HeadSwingTime(float railSeconds) const {
        (void)railSeconds;
        return HeadSwingSeconds;
    }
    // Whether a probe that has come down `descended` units stops although its box met nothing.
    virtual bool ProbeEndsEarly(float descended) const {
        (void)descended;
        return false;
    }

private:
    SequenceHandle snap_;
};

}  // namespace tw
