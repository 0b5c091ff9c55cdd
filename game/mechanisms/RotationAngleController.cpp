/*
 * Rotates a target about z, either by tweens or by a fixed step each frame. The animated requests
 * all end in Turn, which replaces the running tween and keeps isRun in line with it. The fraction
 * overload and the endless rotation write the angle directly, without a tween. Automatic swinging
 * is a repeating call that alternates true and false through the same path as outside requests.
 */
#include "game/mechanisms/RotationAngleController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/mechanisms/ClickContinuity.h"

namespace tw {

void RotationAngleController::Awake() {
    if (TargetAngle) startAngle = TargetAngle->transform()->localEulerAngles();
    audioSource = GetComponent<AudioSource>();
}

void RotationAngleController::Start() {
    // AutoRun takes precedence: with both switches set, the back-and-forth is not started.
    if (AutoRun)
        ChangeAngleLoop(true);
    else if (AutoRepeatBool)
        AutoRepeat();
}

void RotationAngleController::PlaySound() {
    if (audioSource) audioSource->Play();
}
void RotationAngleController::StopSound() {
    if (audioSource) audioSource->Stop();
}

// Turn holds the only tween, so a new turn ends the old one. Flagged turns make ChangeAngle360 and
// the boolean ChangeAngleDone wait; unflagged ones do not.
void RotationAngleController::Turn(float from, float to, bool flagged) {
    // A turn cut short never completes: the flag it set goes with it.
    if (tweenAngle.IsActive() && turnFlagged_) isRun = false;
    tweenAngle.Kill();
    if (flagged) isRun = true;
    turnFlagged_ = flagged;
    // turnValue_ keeps the unrounded angle for the tween to read back, while the target shows
    // whole degrees: 12.6 is stored but 13 is displayed.
    turnValue_ = from;
    Transform* target = TargetAngle ? TargetAngle->transform() : nullptr;
    auto place = [this, target](float v) {
        turnValue_ = v;
        if (target) target->SetLocalEulerAngles({0, 0, std::round(v)});
    };
    // Puts the target at the starting angle at once, before the tween's first step.
    place(from);
    tweenAngle = Tweens::ToFloat(this, [this] { return turnValue_; }, place, to, timeMove)
                     ->SetEase(Ease::Linear)
                     ->OnComplete([this, flagged] {
                         if (flagged) isRun = false;
                         turnFlagged_ = false;
                         StopSound();
                     });
}

bool RotationAngleController::CheckClickContinuity(bool t) {
    return RepeatsLastRequest(t, isClick, isFirtClick);
}

void RotationAngleController::ChangeAngle360(float angleAdd) {
    // The end angle is relative to where the target stands, so a call during a flagged turn is
    // dropped rather than added from a halfway angle.
    if (isRun) return;
    PlaySound();
    const float start = TargetAngle ? TargetAngle->transform()->localEulerAngles().z : 0;
    Turn(start, start + angleAdd, true);
}

// Does not look at isRun, so an accepted request cuts a running turn short. The sound starts only
// after the continuity check has let the request through.
void RotationAngleController::ChangeAngleMultiClick(bool t) {
    if (CheckClickContinuity(t)) return;
    PlaySound();
    // Always from the opposite stored angle, not from where the target stands.
    if (t)
        Turn(Angle2, Angle1, true);
    else
        Turn(Angle1, Angle2, true);
}

void RotationAngleController::ChangeAngleDone(bool t) {
    // Tested before the continuity check, so a request dropped during a turn never reaches that
    // check.
    if (isRun) return;
    ChangeAngleMultiClick(t);
}

void RotationAngleController::ChangeAngleDone(float t) {
    // With Angle1 = 10 and Angle2 = 50, a fraction of 0.25 gives 20 degrees; fractions outside 0
    // to 1 stop at the ends. The x and y stored in Awake are kept.
    startAngle.z = Angle1 + Mathf::Clamp01(t) * (Angle2 - Angle1);
    if (TargetAngle) TargetAngle->transform()->SetLocalEulerAngles(startAngle);
}

void RotationAngleController::ChangeSetAngle(int angleRoutation) {
    PlaySound();
    const float start = TargetAngle ? SignedDegrees(TargetAngle->transform()->localEulerAngles().z) : 0;
    // Unflagged: isRun stays false during this turn, so a following ChangeAngle360 may replace it.
    Turn(start, static_cast<float>(angleRoutation), false);
}

void RotationAngleController::ChangeAngleLoop(bool t) {
    looping_ = t;
}

void RotationAngleController::Update() {
    // The endless rotation: a step every frame, alongside any tween.
    if (!looping_ || !TargetAngle) return;
    Transform* target = TargetAngle->transform();
    Vector3 e = target->localEulerAngles();
    // The step is per frame, not per second: the default 6 makes a full circle in 60 frames.
    e.z += SpeedLoop;
    target->SetLocalEulerAngles(e);
}

void RotationAngleController::AutoRepeat() {
    InvokeRepeating("SetAuto", TimeStartAutoMove, TimeRepeatAutoMove);
}

void RotationAngleController::SetAuto() {
    // _auto starts false, so the first call asks for true, towards Angle1, and the next for false,
    // towards Angle2.
    const bool was = _auto;
    _auto = !was;
    ChangeAngleDone(!was);
}

void RotationAngleController::Reflect(TypeInfo<RotationAngleController>& t) {
    // ChangeAngleDone is registered twice under one name; the casts are needed to pick the bool
    // and float overloads.
    t.Field("Angle1", &RotationAngleController::Angle1)
        .Field("Angle2", &RotationAngleController::Angle2)
        .Field("timeMove", &RotationAngleController::timeMove)
        .Field("SpeedLoop", &RotationAngleController::SpeedLoop)
        .Field("TargetAngle", &RotationAngleController::TargetAngle)
        .Field("AutoRun", &RotationAngleController::AutoRun)
        .Field("AutoRepeatBool", &RotationAngleController::AutoRepeatBool)
        .Field("TimeStartAutoMove", &RotationAngleController::TimeStartAutoMove)
        .Field("TimeRepeatAutoMove", &RotationAngleController::TimeRepeatAutoMove)
        .Field("isClick", &RotationAngleController::isClick)
        .Field("isFirtClick", &RotationAngleController::isFirtClick)
        .Op("ChangeAngle360", &RotationAngleController::ChangeAngle360)
        .Op("ChangeAngleMultiClick", &RotationAngleController::ChangeAngleMultiClick)
        .Op("ChangeAngleDone", static_cast<void (RotationAngleController::*)(bool)>(
                                   &RotationAngleController::ChangeAngleDone))
        .Op("ChangeAngleDone", static_cast<void (RotationAngleController::*)(float)>(
                                   &RotationAngleController::ChangeAngleDone))
        .Op("ChangeSetAngle", &RotationAngleController::ChangeSetAngle)
        .Op("ChangeAngleLoop", &RotationAngleController::ChangeAngleLoop)
        .Op("AutoRepeat", &RotationAngleController::AutoRepeat)
        .Op("SetAuto", &RotationAngleController::SetAuto)
        .Op("CheckClickContinuity", &RotationAngleController::CheckClickContinuity);
}

REGISTER_COMPONENT(RotationAngleController);

}  // namespace tw
