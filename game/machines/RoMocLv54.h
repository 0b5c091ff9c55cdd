#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// A box gripper with fixed moves: one button runs it out to PossX2, grips the wooden box there and
// brings it back to PossX1; another runs out and lets go there; a third lifts it to PossY1 or lowers
// it to PossY2. Its fingers turn by ±AngleBase.
class RoMocLv54 : public Behaviour {
public:
    float PossX1 = 0;        // home, local x
    float PossX2 = 0;        // where it grips and lets go
    float PossY1 = 0;        // local y when raised
    float PossY2 = 0;        // and when lowered
    Ref<GameObject> Hook2_1;
    Ref<GameObject> Hook2_2;
    Ref<GameObject> Target;  // what the box hangs from
    Ref<GameObject> HookBase;
    float timeMove = 0.3f;   // seconds of a rail run either way
    float timeMoveY = 1;     // seconds of a lift or a lowering
    float AngleBase = 60;    // finger turn, degrees
    TweenHandle moveTweener;
    TweenHandle moveTweenerX;
    TweenHandle AngleTweener;
    Ref<GameObject> Wood;    // the box in reach
    bool haveWood = false;
    bool isLock = false;
    Ref<AudioSource> audioSource;  // the motor, on this object
    bool isRunRomoc = false;       // any motion running

    void MovePoosXLock() { Run(true); }
    void MovePoosXUnLock() { Run(false); }
    void MovePoosYBool(bool up);
    void RoMocLock();
    void RoMocUnlock();
    Sequence RoMoclockCroutine();

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<RoMocLv54>& t);

private:
    void Run(bool grip);
    SequenceHandle snap_;
};

}  // namespace tw
