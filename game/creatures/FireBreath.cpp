/*
 * Starts and stops a fire breath: fire box, roar and looping animation together.
 */
#include "game/creatures/FireBreath.h"

#include "game/creatures/CreatureAnim.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw::FireBreath {
namespace {

void Roar() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Fire_Start);
}

}  // namespace

void Start(SkeletonAnimation* skeleton, const std::string& attack, GameObject* boxFire) {
    if (boxFire) boxFire->SetActive(true);
    Roar();
    // The box and the first roar do not depend on the animation, so a creature without one still
    // breathes.
    if (!skeleton || attack.empty()) return;
    skeleton->state().SetAnimation(0, attack, true).OnComplete([](TrackEntry) {
        // Looked up at each loop's end, so the roars cease once the hero has won, died or gone.
        const HeroController* hero = HeroController::Instance;
        if (hero && !hero->IsWin() && !hero->IsDie()) Roar();
    });
}

void Stop(SkeletonAnimation* skeleton, const std::string& idle, GameObject* boxFire) {
    if (boxFire) boxFire->SetActive(false);
    CreatureAnim::Play(skeleton, idle, true);
}

}  // namespace tw::FireBreath
