/*
 * Switches a fire's collider object and its flames on or off as one, at the start of the level or
 * through a wired operation.
 */
#include "game/mechanisms/TrapFireDefault.h"

#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void TrapFireDefault::Start() {
    if (OnAttackAwake) OnChangeDragonAttack(true);
}

void TrapFireDefault::OnChangeDragonAttack(bool t) {
    if (BoxFire) BoxFire->SetActive(t);
    if (FxFire) FxFire->SetActive(t);
    // Only lighting has a sound; putting the fire out is silent.
    if (!t) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Fire_Start);
}

void TrapFireDefault::Reflect(TypeInfo<TrapFireDefault>& t) {
    t.Field("BoxFire", &TrapFireDefault::BoxFire)
        .Field("FxFire", &TrapFireDefault::FxFire)
        .Field("OnAttackAwake", &TrapFireDefault::OnAttackAwake)
        .Op("OnChangeDragonAttack", &TrapFireDefault::OnChangeDragonAttack);
}

REGISTER_COMPONENT(TrapFireDefault);

}  // namespace tw
