/*
 * Start parents the object to the hero once; with no hero instance it stays under its own parent.
 */
#include "game/props/LightLv191.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "game/hero/HeroController.h"

namespace tw {

void LightLv191::Start() {
    if (HeroController* hero = HeroController::Instance) transform()->SetParent(hero->transform(), true);
}

void LightLv191::Reflect(TypeInfo<LightLv191>&) {}

REGISTER_COMPONENT(LightLv191);

}  // namespace tw
