#pragma once
#include <vector>

#include "game/machines/RailClaw.h"

namespace tw {

class LockedObject;

// The rail claw that carries the hero: its claw closes on the hero, or on a tagged object carrying a
// LockedObject, the moment its trigger touches it, and lets go on RoMocUnlock. Besides the probing
// drop (which also stops at DistanceMax or on a catch) it has a fixed drop to PossY2 and back, a
// slider that places the carriage and turns a gear; the carriage and the rope never move together.
class RoMocLv15 : public RailClaw {
public:
    float DistanceMax = 15;          // longest probing descent, world units
    Ref<GameObject> MachineDetail;   // a gear the slider turns
    bool haveHero = false;           // the hero is inside the claw's trigger
    bool isRunRomocX = false;        // the carriage moves
    Ref<LockedObject> lockedObject;  // the object caught, until it is let go
    std::vector<Ref<GameObject>> AddTagTrigger;  // objects whose tags the claw may grab

    // Straight to the fraction t (clamped) of the rail from PossX1 to PossX2; the gear turns 1800° over it.
    void MovePoosXFloat(float t);
    // A fixed drop to PossY2 and back (the argument is unused); ignored while closed or moving.
    void MovePoos(bool unused);
    // A probing drop; ignored while closed or moving (this claw lets go only on RoMocUnlock).
    void MoveYCheckRaycast(bool unused) override;
    // Closes, and holds the hero or the caught object if there is one (closed and locked even empty).
    void RoMocLock() override;
    void RoMocUnlock() override;
    Sequence RoMocUnlockCroutine();

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<RoMocLv15>& t);

protected:
    void OnRailRun(bool running) override { isRunRomocX = running; }
    float HeadSwingTime(float railSeconds) const override { return railSeconds; }
    bool ProbeEndsEarly(float descended) const override { return descended >= DistanceMax || isLock; }

private:
    bool HoldingHero() const;
    SequenceHandle unlock_;
    int heroContacts_ = 0;  // the hero's colliders inside the trigger
};

}  // namespace tw
