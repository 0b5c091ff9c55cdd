/*
 * Flips a two-state lever and reports its swing. Press toggles isOn and starts a tween from the
 * arm's present angle; each tween step writes the arm, then FollowArm reads it back and derives
 * the fraction it raises. That fraction also sets the length of the next swing, so FollowArm has
 * to run before the first Press, which Start sees to.
 */
#include "game/mechanisms/SwitchLever.h"

#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/mechanisms/ClickContinuity.h"
#include "game/services/SoundManager.h"

namespace tw {

void SwitchLever::Start() {
    if (lever) lever->transform()->SetLocalEulerAngles({0, 0, leverRotationOff.z});
    FollowArm();
}

void SwitchLever::FollowArm() {
    if (lever) {
        currentLeverLocalEulerAngles = lever->transform()->localEulerAngles();
        // The limits are signed, so the reading has to be too before it is compared with them.
        currentLeverLocalEulerAngles.z = SignedDegrees(currentLeverLocalEulerAngles.z);
    }
    // With limits -85 and 85 the span is 170, so an angle of 0 gives 85 / 170 = 0.5. Equal limits
    // give 0 instead of a division by zero.
    const float span = leverRotationOn.z - leverRotationOff.z;
    leverRotatePercent =
        span == 0 ? 0 : Mathf::Clamp01((currentLeverLocalEulerAngles.z - leverRotationOff.z) / span);
    SwitchLeverChanged.Invoke(leverRotatePercent);
}

void SwitchLever::OnPointerDown(const PointerEventData&) {
    Press();
}

void SwitchLever::Press() {
    isOn = !isOn;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->ButtonroundOnoff, 1, false);
    // The old swing has to stop first, or two tweens would write the same arm.
    rotateTweener.Kill();
    if (!lever) return;
    const Vector3 target = isOn ? leverRotationOn : leverRotationOff;
    // Only the remaining part is timed, which keeps the speed even: a tap at fraction 0.25 on the
    // way on returns in 2 * 0.25 = 0.5 seconds.
    const float duration = leverRotationTime * (isOn ? 1 - leverRotatePercent : leverRotatePercent);
    // Tweened as plain angles from the signed reading, so the arm swings through upright and never
    // the long way round.
    lastAngles = currentLeverLocalEulerAngles;
    Transform* arm = lever->transform();
    // The tween belongs to the lever: it dies with it.
    rotateTweener = Tweens::ToVector3(
                        this, [this] { return lastAngles; },
                        [this, arm](Vector3 v) {
                            lastAngles = v;
                            arm->SetLocalEulerAngles(v);
                        },
                        target, duration)
                        ->SetEase(Ease::Linear)
                        ->OnUpdate([this] { FollowArm(); })
                        ->OnComplete([this] { SwitchLeverChangeDone.Invoke(isOn); });
}

void SwitchLever::Reflect(TypeInfo<SwitchLever>& t) {
    t.Field("lever", &SwitchLever::lever)
        .Field("leverRotationOff", &SwitchLever::leverRotationOff)
        .Field("leverRotationOn", &SwitchLever::leverRotationOn)
        .Field("leverRotationTime", &SwitchLever::leverRotationTime)
        .Field("SwitchLeverChanged", &SwitchLever::SwitchLeverChanged)
        .Field("SwitchLeverChangeDone", &SwitchLever::SwitchLeverChangeDone)
        .Field("isOn", &SwitchLever::isOn)
        .Op("Press", &SwitchLever::Press);
}

REGISTER_COMPONENT(SwitchLever);

}  // namespace tw
