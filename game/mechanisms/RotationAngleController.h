#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// The rotator that turns gates, gears, fans and platforms: animated turns between Angle1 (true, or 0
// of a fraction) and Angle2 (false, or 1), turns by or to an angle, an endless rotation, and an
// automatic back-and-forth. Boolean requests follow the continuity rule of the bars.
class RotationAngleController : public Behaviour {
public:
    float Angle1 = 0;     // degrees: target of true; value at 0 of the fraction
    float Angle2 = 0;     // target of false; value at 1
    float timeMove = 0.2f;
    float SpeedLoop = 6;  // degrees a frame of the endless rotation
    TweenHandle tweenAngle;
    Ref<GameObject> TargetAngle;  // what turns
    Vector3 startAngle;           // TargetAngle's local rotation when created; the fraction sets its z
    Ref<AudioSource> audioSource;  // the rotator's own sound; may be absent
    bool AutoRun = false;          // rotate endlessly from the start
    bool isRun = false;            // a turn of ChangeAngle360, ChangeAngleMultiClick or ChangeAngleDone runs
    bool _auto = false;
    bool AutoRepeatBool = false;   // swing back and forth by itself
    float TimeStartAutoMove = 0;
    float TimeRepeatAutoMove = 2;
    bool isClick = false;
    bool isFirtClick = false;

    void ChangeAngle360(float angleAdd);
    void ChangeAngleMultiClick(bool t);
    void ChangeAngleDone(bool t);
    void ChangeAngleDone(float t);
    void ChangeSetAngle(int angleRoutation);
    void ChangeAngleLoop(bool t);
    void AutoRepeat();
    void SetAuto();
    bool CheckClickContinuity(bool t);
    bool IsLooping() const { return looping_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<RotationAngleController>& t);

private:
    // Tweens the target's z from `from` to `to` in whole degrees; `flagged` turns set and clear isRun.
    void Turn(float from, float to, bool flagged);
    void PlaySound();
    void StopSound();
    float turnValue_ = 0;
    bool turnFlagged_ = false;  // the running tween is one of the isRun turns
    bool looping_ = false;      // the endless rotation runs
};

}  // namespace tw
