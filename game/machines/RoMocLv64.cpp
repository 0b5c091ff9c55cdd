/*
 * Takes the monster set in MonsterLv64 when a collider tagged Monster enters the trigger,
 * whichever object that collider belongs to, and gives it back on release. The trigger handlers
 * count contacts into haveMonster, RoMocLock and RoMocUnlock act on it, and SetHeld passes the
 * change on to the monster.
 */
#include "game/machines/RoMocLv64.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/LockedObject.h"
#include "game/monsters/Spiders.h"

namespace tw {

namespace {
void SetHeld(GameObject* go, bool held) {
    if (auto* spider = go->GetComponent<tw::MonsterLv64>()) {
        held ? spider->MonsterLocked() : spider->MonsterUnLocked();
        // A spider's own methods do the whole change; its body and any LockedObject are not
        // touched here.
        return;
    }
    if (Rigidbody2D* body = go->GetComponent<Rigidbody2D>()) {
        body->SetBodyType(held ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
        if (held) body->SetVelocity({0, 0});
    }
    if (LockedObject* own = go->GetComponent<LockedObject>()) held ? own->LockObject() : own->UnLockObject();
}
}  // namespace

bool RoMocLv64::Holding() const {
    const GameObject* monster = MonsterLv64.Get();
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
    // Two colliders inside give 2, then 1 with haveMonster still true, then 0.
    monsterContacts_ = std::max(0, monsterContacts_ - 1);
    haveMonster = monsterContacts_ > 0;
}

void RoMocLv64::RoMocLock() {
    // Closing comes before the tests, so the fingers shut even on nothing; isLock then stays false
    // and the next unlock plays the empty snap.
    claw::SetFingers(Hook2_1, Hook2_2, true);
    // Locking again while it holds would play the catch twice and take the monster again.
    if (!haveMonster || Holding()) return;
    GameObject* monster = MonsterLv64.Get();
    if (!monster) return;
    isLock = true;
    claw::PlayLocked();
    SetHeld(monster, true);
    claw::Hold(monster, TargetHero);
}

void RoMocLv64::RoMocUnlock() {
    if (!isLock) {
        RestartSnap();
        return;
    }
    claw::SetFingers(Hook2_1, Hook2_2, false);
    isLock = false;
    if (!haveMonster) return;
    if (GameObject* monster = MonsterLv64.Get()) {
        // Reverses the order of the lock: the monster leaves the claw before its body turns
        // dynamic, so physics does not pull at it while it still hangs.
        claw::Drop(monster);
        SetHeld(monster, false);
    }
}

void RoMocLv64::Reflect(TypeInfo<RoMocLv64>& t) {
    t.Base<RailClaw>().Field("MonsterLv64", &RoMocLv64::MonsterLv64).Field("haveMonster", &RoMocLv64::haveMonster);
}

REGISTER_COMPONENT(RoMocLv64);

}  // namespace tw
