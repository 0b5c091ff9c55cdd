#pragma once
#include "game/machines/RailClaw.h"

namespace tw {

class LockedObject;

// The box claw: catches the first object carrying a LockedObject that enters its trigger (never the
// hero), holds it until the drop button or RoMocUnlock lets it go. A slider can place the carriage.
class RoMocLv84 : public RailClaw {
public:
    bool haveTrigger = false;          // holding
    Ref<LockedObject> lockedObject;    // what the trigger last met, the held object while locked

    // Straight to the fraction t (clamped) of the rail from PossX1 to PossX2.
    void MovePoosXFloat(float t);
    void RoMocLock() override;
    void RoMocUnlock() override;

    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<RoMocLv84>& t);
};

}  // namespace tw
