/*
 * Fire is switched in one place, OnChangeDragonAttack, which the trap's own contacts and the two
 * group timers all call. The trap keeps isShow from its contact with the ground and consults it
 * just for the hero's touch; direct calls do not look at it. Each group holds its own flag for
 * whose turn it is and does not read back whether a trap is really burning.
 */
#include "game/props/FireTraps.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {
constexpr float kFireTurn = 3.0f;  // seconds each trap burns before the other takes over
// Both groups register an op under this name, and the same string starts and cancels the timer, so
// the three must stay equal.
constexpr const char* kFireTimer = "AutoTrapFireAttack";
}  // namespace

// ---------------------------------------------------------------------------------------------
// TrapFireLv76

void TrapFireLv76::Start() {
    if (OnAttackAwake) OnChangeDragonAttack(true);
}

void TrapFireLv76::OnChangeDragonAttack(bool t) {
    if (BoxFire) BoxFire->SetActive(t);
    if (FxFire) FxFire->SetActive(t);
    // Putting the fire out is silent. Lighting plays the sound on every call, even if the trap
    // already burns.
    if (!t) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Fire_Start);
}

void TrapFireLv76::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    if (other->CompareTag(std::string(GameConfig::Ground))) {
        isShow = false;
        OnChangeDragonAttack(false);
    } else if (other->CompareTag(std::string(GameConfig::Hero)) && isShow) {
        OnChangeDragonAttack(true);
    }
}

void TrapFireLv76::OnTriggerExit2D(Collider2D* other) {
    if (!other || !other->CompareTag(std::string(GameConfig::Ground))) return;
    // Set before the collider is switched off and on: a hero already standing there is lit on only
    // if isShow is true when the contact is reported again.
    isShow = true;
    // Off and on again, so that what it still overlaps is reported anew.
    if (BoxCollider2D* box = GetComponent<BoxCollider2D>()) {
        box->SetEnabled(false);
        box->SetEnabled(true);
    }
}

void TrapFireLv76::Reflect(TypeInfo<TrapFireLv76>& t) {
    t.Field("BoxFire", &TrapFireLv76::BoxFire)
        .Field("FxFire", &TrapFireLv76::FxFire)
        .Field("isShow", &TrapFireLv76::isShow)
        .Field("OnAttackAwake", &TrapFireLv76::OnAttackAwake)
        .Op("OnChangeDragonAttack", &TrapFireLv76::OnChangeDragonAttack);
}

// ---------------------------------------------------------------------------------------------
// GroupFireLv141, GroupFire153

void GroupFireLv141::Start() {
    InvokeRepeating(kFireTimer, 0, kFireTurn);
}

void GroupFireLv141::AutoTrapFireAttack() {
    // Checked before the flip, so when the timer ends the traps stay as the last turn left them.
    // With no hero the turns simply go on.
    const HeroController* hero = HeroController::Instance;
    if (hero && (hero->IsDie() || hero->IsWin())) {
        CancelInvoke(kFireTimer);
        return;
    }
    // With trap1Attk false at first, the call at 0 s lights Trap1 and puts out Trap2; the call at
    // 3 s does the reverse.
    const bool was = trap1Attk;
    trap1Attk = !was;
    if (Trap1) Trap1->OnChangeDragonAttack(!was);
    if (Trap2) Trap2->OnChangeDragonAttack(was);
}

void GroupFireLv141::Reflect(TypeInfo<GroupFireLv141>& t) {
    t.Field("Trap1", &GroupFireLv141::Trap1)
        .Field("Trap2", &GroupFireLv141::Trap2)
        .Field("trap1Attk", &GroupFireLv141::trap1Attk)
        .Op("AutoTrapFireAttack", &GroupFireLv141::AutoTrapFireAttack);
}

void GroupFire153::Start() {
    InvokeRepeating(kFireTimer, 0, kFireTurn);
}

void GroupFire153::AutoTrapFireAttack() {
    // Starting from false, the trap is lit at 0 s, put out at 3 s and lit again at 6 s.
    const bool was = trapAttk;
    trapAttk = !was;
    if (Trap1) Trap1->OnChangeDragonAttack(!was);
}

void GroupFire153::Reflect(TypeInfo<GroupFire153>& t) {
    t.Field("Trap1", &GroupFire153::Trap1)
        .Field("trapAttk", &GroupFire153::trapAttk)
        .Op("AutoTrapFireAttack", &GroupFire153::AutoTrapFireAttack);
}

REGISTER_COMPONENT(TrapFireLv76);
REGISTER_COMPONENT(GroupFireLv141);
REGISTER_COMPONENT(GroupFire153);

}  // namespace tw
