/*
 * Sends a bird back and forth between two local x positions on a repeating timer. Each tick flips
 * isLeft, and the new value picks both the facing and the perch to fly to. The chirp and the fly
 * animation start with the flight, and the end of the tween brings the knocking and the idle
 * animation. Both sounds go through the bird's one audio source.
 */
#include "game/creatures/Woodpecker.h"

#include "engine/core/GameObject.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/creatures/CreatureAnim.h"
#include "game/services/SoundManager.h"

namespace tw {

void WoodpeckerAnimController::Awake() { audioSource = GetComponent<AudioSource>(); }

void WoodpeckerAnimController::Start() {
    // MoveTime has to stay below the 5 s period: a longer flight is killed by the next hop before
    // it lands, so the knock and the idle are skipped.
    InvokeRepeating("AutoMove", FirstHopSeconds, HopPeriodSeconds);
}

void WoodpeckerAnimController::PlayOwn(const AudioClipPtr& clip) {
    if (!audioSource || !clip) return;
    // Play sounds the clip assigned to the source, so the assignment comes first.
    audioSource->clip = clip;
    audioSource->Play();
}

void WoodpeckerAnimController::AutoMove() {
    // Flipped before use: with the default true, the first hop faces -x and goes to PossOut, so
    // the bird should be placed at PossIn.
    isLeft = !isLeft;
    SetAnimationFly(isLeft);
    ChangInOutBool(isLeft);
}

void WoodpeckerAnimController::SetAnimationFly(bool t) {
    const Vector3 s = transform()->localScale();
    transform()->SetLocalScale({t ? 1.0f : -1.0f, 1, s.z});
    if (SoundManager* sound = SoundManager::Instance()) PlayOwn(sound->WoodpeckerChirpLoo);
    CreatureAnim::Play(CreatureAnim::Skeleton(*this, skeletonAnimation), fly, true);
}

void WoodpeckerAnimController::ChangInOutBool(bool t) {
    // An old flight still running would pull towards the other perch at the same time.
    barTween.Kill();
    Ref<WoodpeckerAnimController> me(this);
    barTween = Tweens::MoveLocalX(transform(), t ? PossIn : PossOut, MoveTime)->SetEase(Ease::Linear)->OnComplete([me] {
        if (WoodpeckerAnimController* bird = me.Get()) bird->SetAnimationIdle();
    });
}

void WoodpeckerAnimController::SetAnimationIdle() {
    if (SoundManager* sound = SoundManager::Instance()) PlayOwn(sound->BirdWoodpecker);
    CreatureAnim::Play(CreatureAnim::Skeleton(*this, skeletonAnimation), idle, true);
}

void WoodpeckerAnimController::Reflect(TypeInfo<WoodpeckerAnimController>& t) {
    t.Field("PossIn", &WoodpeckerAnimController::PossIn)
        .Field("PossOut", &WoodpeckerAnimController::PossOut)
        .Field("MoveTime", &WoodpeckerAnimController::MoveTime)
        .Field("skeletonAnimation", &WoodpeckerAnimController::skeletonAnimation)
        .Field("fly", &WoodpeckerAnimController::fly)
        .Field("idle", &WoodpeckerAnimController::idle)
        .Field("isLeft", &WoodpeckerAnimController::isLeft)
        .Op("AutoMove", &WoodpeckerAnimController::AutoMove)
        .Op("SetAnimationIdle", &WoodpeckerAnimController::SetAnimationIdle)
        .Op("ChangInOutBool", &WoodpeckerAnimController::ChangInOutBool)
        .Op("SetAnimationFly", &WoodpeckerAnimController::SetAnimationFly);
}

REGISTER_COMPONENT(WoodpeckerAnimController);

}  // namespace tw
