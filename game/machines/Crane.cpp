/*
 * Moves a crane's chain in local y, in two different ways. Crane answers a switch with tweens: it
 * measures how far the chain has come, gives the chain and both wheels the same remaining time,
 * and leaves it to the completion callbacks to stop the sounds. CraneLv3 has no timing at all and
 * places the chain directly from the fraction a steering wheel reports.
 */
#include "game/machines/Crane.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void Crane::Start() {
    if (!chainObject) return;
    Vector3 at = chainObject->transform()->localPosition();
    at.y = lastChange ? chainMoveOn : chainMoveOff;
    chainObject->transform()->SetLocalPosition(at);
}

void Crane::OnSwitchLeverChangeDone(bool isOn) {
    if (isOn == lastChange) return;
    lastChange = isOn;
    // The closing clip of an earlier wind may still be sounding when the lever is thrown back.
    if (AudioSource* done = audioPullChainsDone.Get()) done->Stop();
    if (AudioSource* pull = audioPullChains.Get()) {
        pull->loop = true;
        pull->Play();
    }
    if (AudioSource* turn = audioWheel.Get()) turn->Play();

    const float span = chainMoveOn - chainMoveOff;
    // Without a chain the place counts as fully off, so turning on takes the whole actionTime for
    // the wheels.
    const float y = chainObject ? chainObject->transform()->localPosition().y : chainMoveOff;
    // The chain's place as a share from off (0) to on (1), whichever end is higher. With off at 0,
    // on at -4 and y at -1 it is 0.25, so of 2 seconds turning on takes 1.5 and turning off 0.5.
    // Equal ends would divide by zero; the share is then that of the wanted state, which makes the
    // time 0.
    const float f = span == 0 ? (isOn ? 1.0f : 0.0f) : std::clamp((y - chainMoveOff) / span, 0.0f, 1.0f);
    const float seconds = isOn ? actionTime * (1 - f) : actionTime * f;
    const Vector3 turnTo = isOn ? wheelRotationOn : wheelRotationOff;

    // The old tweens go before new ones are made, so no part is driven towards both ends at once.
    wheelRotateTweener.Kill();
    wheel2RotateTweener.Kill();
    chainMoveTweener.Kill();
    // Copied so that the callback depends on the sound alone and not on the crane. It is tested
    // again when it runs.
    Ref<AudioSource> wheelSound = audioWheel;
    if (wheel)
        wheelRotateTweener = Tweens::LocalRotate(wheel->transform(), turnTo, seconds, RotateMode::FastBeyond360)
                                 ->SetEase(Ease::Linear)
                                 ->OnComplete([wheelSound] {
                                     if (wheelSound) wheelSound->Stop();
                                 });
    if (wheel2)
        wheel2RotateTweener = Tweens::LocalRotate(wheel2->transform(), turnTo, seconds, RotateMode::FastBeyond360)
                                  ->SetEase(Ease::Linear);
    if (!chainObject) return;
    Ref<AudioSource> pull = audioPullChains;
    Ref<AudioSource> done = audioPullChainsDone;
    chainMoveTweener = Tweens::MoveLocalY(chainObject->transform(), isOn ? chainMoveOn : chainMoveOff, seconds)
                           ->SetEase(Ease::Linear)
                           ->OnComplete([pull, done, isOn] {
                               if (pull) pull->Stop();
                               // isOn is the state this very move was started for, so winding off
                               // ends without the closing clip.
                               if (isOn && done) {
                                   done->loop = false;
                                   done->Play();
                               }
                           });
}

void Crane::Reflect(TypeInfo<Crane>& t) {
    t.Field("audioPullChains", &Crane::audioPullChains)
        .Field("audioPullChainsDone", &Crane::audioPullChainsDone)
        .Field("audioWheel", &Crane::audioWheel)
        .Field("actionTime", &Crane::actionTime)
        .Field("wheel", &Crane::wheel)
        .Field("wheel2", &Crane::wheel2)
        .Field("wheelRotationOn", &Crane::wheelRotationOn)
        .Field("wheelRotationOff", &Crane::wheelRotationOff)
        .Field("chainObject", &Crane::chainObject)
        .Field("chainMoveRange", &Crane::chainMoveRange)
        .Field("chainMoveOn", &Crane::chainMoveOn)
        .Field("chainMoveOff", &Crane::chainMoveOff)
        .Field("lastChange", &Crane::lastChange)
        .Op("OnSwitchLeverChangeDone", &Crane::OnSwitchLeverChangeDone);
}

REGISTER_COMPONENT(Crane);

void CraneLv3::Start() {
    // Later placements take x and z from here, so this has to run before the first wheel report.
    // It replaces any value loaded from the level.
    if (chainObject) steelCenterPosition = chainObject->transform()->localPosition();
}

void CraneLv3::OnSteeringWheelChanged(float leverRotatePercent, bool isOn) {
    // Reports of the other direction are dropped, and the chain stays at its last height.
    if (isOn == Direct_Left_Run) OnSteeringWheelPercent(leverRotatePercent);
}

void CraneLv3::OnSteeringWheelPercent(float leverRotatePercent) {
    if (!chainObject) return;
    // With on at 2 and off at -2, a fraction of 0.25 gives 2 + 0.25 * -4 = 1. Fractions outside 0
    // to 1 stop at the ends.
    const float y = chainMoveOn + std::clamp(leverRotatePercent, 0.0f, 1.0f) * (chainMoveOff - chainMoveOn);
    chainObject->transform()->SetLocalPosition({steelCenterPosition.x, y, steelCenterPosition.z});
}

void CraneLv3::Reflect(TypeInfo<CraneLv3>& t) {
    t.Field("chainObject", &CraneLv3::chainObject)
        .Field("chainMoveOn", &CraneLv3::chainMoveOn)
        .Field("chainMoveOff", &CraneLv3::chainMoveOff)
        .Field("Direct_Left_Run", &CraneLv3::Direct_Left_Run)
        .Field("steelCenterPosition", &CraneLv3::steelCenterPosition)
        .Op("OnSteeringWheelChanged", &CraneLv3::OnSteeringWheelChanged)
        .Op("OnSteeringWheelPercent", &CraneLv3::OnSteeringWheelPercent);
}

REGISTER_COMPONENT(CraneLv3);

}  // namespace tw
