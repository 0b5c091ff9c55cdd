/*
 * Switches a bee's animation and buzzing as it leaves, returns or idles, and moves it only in
 * FlyToHero. Leaving for a while starts a timed sequence held in comeBack_; a new departure or an
 * early return stops that sequence first, so at most one return is pending. A missing sound source
 * or skeleton just skips its part.
 */
#include "game/creatures/Bee.h"

#include "engine/core/GameObject.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/hero/HeroController.h"

namespace tw {

void Bee::Start() {
    if (!skeletonAnimation) skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
    if (skeletonAnimation) skeletonAnimation->state().SetAnimation(0, anim_idle, true);
    if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
    if (audioSource) audioSource->loop = true;
    Buzz(true);
}

void Bee::Buzz(bool on) {
    if (!audioSource) return;
    // A buzz that is already playing is left to run on.
    if (!on) audioSource->Stop();
    else if (!audioSource->isPlaying()) audioSource->Play();
}

void Bee::FlyOutNoneComeBack() {
    StopSequence(comeBack_);
    Buzz(false);
    if (skeletonAnimation) skeletonAnimation->state().SetAnimation(0, anim_fly_leave, false);
}

void Bee::FlyOut() {
    // Cancels an earlier pending return before the new one starts: after calls at 0 and 4 seconds
    // the bee returns at 13, not at 9.
    FlyOutNoneComeBack();
    comeBack_ = StartSequence(IEComeBackLater());
}

Sequence Bee::IEComeBackLater() {
    co_await Wait(AwaySeconds);
    FlyComeback();
}

void Bee::FlyComeback() {
    StopSequence(comeBack_);
    if (skeletonAnimation) {
        skeletonAnimation->state().SetAnimation(0, anim_fly_comeback, false);
        // Queued on the same track, so the looping idle follows once the single return animation
        // has ended.
        skeletonAnimation->state().AddAnimation(0, anim_idle, true, 0);
    }
    Buzz(true);
}

void Bee::PlayIdle() {
    if (skeletonAnimation) skeletonAnimation->state().AddAnimation(0, anim_idle, true, 0);
    Buzz(true);
}

// Runs on each update of the flight, so the bee turns when it and the hero change sides.
void Bee::FaceHero() {
    HeroController* hero = HeroController::Instance;
    if (!hero || !skeletonAnimation) return;
    // The art faces left; a hero to the right turns it round.
    skeletonAnimation->SetFlipX(hero->transform()->position().x > transform()->position().x);
}

void Bee::FlyToHero(Vector3 target) {
    // Ends a flight still under way, so that two tweens do not pull at the same transform.
    Tweens::Kill(transform());
    Tweens::Move(transform(), target, beeFlyToHeroTime)
        ->SetEase(Ease::Linear)
        ->OnUpdate([this] { FaceHero(); })
        ->OnComplete([this] { Buzz(false); });
}

void Bee::Reflect(TypeInfo<Bee>& t) {
    t.Field("audioSource", &Bee::audioSource)
        .Field("skeletonAnimation", &Bee::skeletonAnimation)
        .Field("anim_idle", &Bee::anim_idle)
        .Field("anim_fly_leave", &Bee::anim_fly_leave)
        .Field("anim_fly_comeback", &Bee::anim_fly_comeback)
        .Field("beeFlyToHeroTime", &Bee::beeFlyToHeroTime)
        .Op("FlyOut", &Bee::FlyOut)
        .Op("FlyOutNoneComeBack", &Bee::FlyOutNoneComeBack)
        .Op("FlyComeback", &Bee::FlyComeback)
        .Op("PlayIdle", &Bee::PlayIdle)
        .Op("FlyToHero", &Bee::FlyToHero);
}

REGISTER_COMPONENT(Bee);

}  // namespace tw
