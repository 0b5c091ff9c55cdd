#include "game/machines/RoMocLv64.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/creatures/MonsterBase.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

namespace {
void SetHeld(MonsterBase* monster, bool held) {
    GameObject* go = monster->gameObject();
    if (Rigidbody2D* body = go->GetComponent<Rigidbody2D>()) {
        body->SetBodyType(held ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
        if (held) body->SetVelocity({0, 0});
    }
    if (LockedObject* own = go->GetComponent<LockedObject>()) held ? own->LockObject() : own->UnLockObject();
}
}  // namespace

bool RoMocLv64::Holding() const {
    const MonsterBase* monster = MonsterLv64.Get();
    return isLock && monster && TargetHero && monster->transform()->parent() == TargetHero->transform();
}

void RoMocLv64::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Monster) return;
    ++monsterContacts_;
    haveMonster = true;
    RoMocLock();
}

void RoMocLv64::OnTriggerExit2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Monster) return;
    // A held monster turns kinematic, which ends its contacts without it having left the claw.
    if (Holding()) return;
    monsterContacts_ = std::max(0, monsterContacts_ - 1);
    haveMonster = monsterContacts_ > 0;
}

void RoMocLv64::RoMocLock() {
    claw::SetFingers(Hook2_1, Hook2_2, true);
    // Locking again while it holds would play the catch twice and take the monster again.
    if (!haveMonster || Holding()) return;
    MonsterBase* monster = MonsterLv64.Get();
    if (!monster) return;
    isLock = true;
    claw::PlayLocked();
    SetHeld(monster, true);
    claw::Hold(monster->gameObject(), TargetHero);
}

void RoMocLv64::RoMocUnlock() {
    if (!isLock) {
        RestartSnap();
        return;
    }
    claw::SetFingers(Hook2_1, Hook2_2, false);
    isLock = false;
    if (!haveMonster) return;
    if (MonsterBase* monster = MonsterLv64.Get()) {
        claw::Drop(monster->gameObject());
        SetHeld(monster, false);
    }
}

void RoMocLv64::Reflect(TypeInfo<RoMocLv64>& t) {
    t.Base<RailClaw>().Field("MonsterLv64", &RoMocLv64::MonsterLv64).Field("haveMonster", &RoMocLv64::haveMonster);
}

REGISTER_COMPONENT(RoMocLv64);

}  // namespace tw
