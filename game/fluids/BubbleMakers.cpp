/*
 * Makes bubbles when something enters a trigger. The simple maker arms the one bubble it is given;
 * the base maker places copies of its Bubble at a remembered spot. There a hero or a monster sets
 * a flag that holds back further bubbles until an exit clears it, while boxes and balls have no
 * flag and blow on each entry. SkipsLockedHero and BlowsForChest settle whether a locked hero is
 * passed over and whether a chest counts.
 */
#include "game/fluids/BubbleMakers.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/fluids/Bubbles.h"
#include "game/fluids/FluidContact.h"
#include "game/hero/HeroController.h"

namespace tw {

using fluids::Tagged;

void BubbleMakerLv7::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if ((Tagged(go, GameConfig::Hero) || Tagged(go, GameConfig::Monster)) && bubble) bubble->Arm();
}

void BubbleMakerLv7::Reflect(TypeInfo<BubbleMakerLv7>& t) {
    t.Field("bubble", &BubbleMakerLv7::bubble);
}
REGISTER_COMPONENT(BubbleMakerLv7);

void BubbleMakerBase::Awake() {
    // Remembered at the start, so copies appear here even if the original moves later. Without a
    // Bubble the field keeps its value.
    if (Bubble) PossBubbleStart = Bubble->transform()->position();
}

void BubbleMakerBase::Blow() {
    // The copy is switched on explicitly, so the original can stay inactive as a template.
    if (GameObject* original = Bubble.Get())
        if (GameObject* copy = Instantiate(original, PossBubbleStart, Quaternion::identity())) copy->SetActive(true);
}

void BubbleMakerBase::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (Tagged(go, GameConfig::Monster)) {
        // One flag serves all monsters: while one is inside, a second blows nothing, and the first
        // to leave clears it.
        if (IsMonster) return;
        IsMonster = true;
        Blow();
    } else if (Tagged(go, GameConfig::Hero)) {
        const HeroController* hero = HeroController::Instance;
        // A hero refused here leaves the flag unset, so his next entry is judged anew.
        if (IsTriggerHero || !hero || hero->IsDie() || (SkipsLockedHero() && hero->IsLock)) return;
        IsTriggerHero = true;
        Blow();
    } else if (Tagged(go, GameConfig::BoxWood) || Tagged(go, GameConfig::RockBall) ||
               (BlowsForChest() && Tagged(go, GameConfig::Treasure))) {
        Blow();
    }
}

void BubbleMakerBase::OnTriggerExit2D(Collider2D* other) {
    if (!other) return;
    if (Tagged(other->gameObject(), GameConfig::Hero)) IsTriggerHero = false;
    if (Tagged(other->gameObject(), GameConfig::Monster)) IsMonster = false;
}

void BubbleMakerBase::Reflect(TypeInfo<BubbleMakerBase>& t) {
    t.Field("Bubble", &BubbleMakerBase::Bubble)
        .Field("PossBubbleStart", &BubbleMakerBase::PossBubbleStart)
        .Field("IsTriggerHero", &BubbleMakerBase::IsTriggerHero)
        .Field("IsMonster", &BubbleMakerBase::IsMonster);
}
REGISTER_COMPONENT(BubbleMakerBase);

void BubbleMakerLv156::Reflect(TypeInfo<BubbleMakerLv156>& t) {
    // Brings in the base's fields, so they load for this type too.
    t.Base<BubbleMakerBase>();
}
REGISTER_COMPONENT(BubbleMakerLv156);

void BubbleMakerLv68::Reflect(TypeInfo<BubbleMakerLv68>& t) {
    t.Base<BubbleMakerBase>();
}
REGISTER_COMPONENT(BubbleMakerLv68);

}  // namespace tw
