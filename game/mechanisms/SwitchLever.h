#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

// A lever flipped by a tap. The arm swings between its off and on rotations; the swing fraction
// (0 off, 1 on) goes out on every step so that a bar or a rotator can follow the arm, and the new
// state goes out once the swing is over. A tap in mid-swing turns back from where the arm is.
class SwitchLever : public Behaviour {
public:
    Ref<GameObject> lever;                 // the arm
    Vector3 leverRotationOff{0, 0, -85};   // local rotation when off, degrees
    Vector3 leverRotationOn{0, 0, 85};     // local rotation when on
    float leverRotationTime = 2;           // seconds for a full swing
    WiredEvent<float> SwitchLeverChanged;  // the swing fraction, while the arm moves
    WiredEvent<bool> SwitchLeverChangeDone;
    Vector3 lastAngles;                    // last applied rotation
    Vector3 currentLeverLocalEulerAngles;  // the arm's rotation as read back
    float leverRotatePercent = 0;
    TweenHandle rotateTweener;
    bool isOn = false;

    void Start() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    // The tap itself, for code and tests.
    void Press();

    static void Reflect(TypeInfo<SwitchLever>& t);

private:
    // Reads the arm back, stores the fraction and raises it.
    void FollowArm();
};

}  // namespace tw
