#pragma once
#include "game/machines/RailClaw.h"

namespace tw {

// The monster claw: closes on the level's monster (its MonsterLv64 reference) when a "Monster"
// touches its trigger, lifts it away and drops it again on release. A spider is told through its
// MonsterLocked / MonsterUnLocked; any other monster's body turns kinematic while it hangs, and its
// own LockedObject, if it has one, is told.
class RoMocLv64 : public RailClaw {
public:
    Ref<GameObject> MonsterLv64;   // the monster this claw is for
    bool haveMonster = false;      // a monster is inside the trigger

    void RoMocLock() override;
    void RoMocUnlock() override;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<RoMocLv64>& t);

private:
    bool Holding() const;
    int monsterContacts_ = 0;
};

}  // namespace tw
