/*
 * Turns the hero's touch into a win: the coin sound, the Happy state and then the hero's own win
 * panel sequence.
 */
#include "game/mechanisms/TreasureCoin.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw {

void TreasureCoin::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Hero || won_) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->money_drop, 1, false);
    HeroController* hero = HeroController::Instance;
    // Refusing here leaves won_ false, so a later touch is tested anew; the sound has already
    // played by then.
    if (!hero || hero->HasLost() || hero->IsWin()) return;
    won_ = true;  // the hero's second capsule arrives a moment later
    hero->ChangeState(HeroState::Happy);
    hero->StartSequence(hero->IEShowPanelWin());
}

void TreasureCoin::Reflect(TypeInfo<TreasureCoin>&) {}

REGISTER_COMPONENT(TreasureCoin);

}  // namespace tw
