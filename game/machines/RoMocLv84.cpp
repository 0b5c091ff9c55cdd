#include "game/machines/RoMocLv84.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

void RoMocLv84::OnTriggerEnter2D(Collider2D* other) {
    // Only a claw on its way down or up closes: a box let go inside the claw (one that stops
    // colliding while held comes back into the trigger) must not be caught again where it hangs.
    if (!other || isLock || !isRunRomocY) return;
    LockedObject* caught = other->gameObject()->GetComponent<LockedObject>();
    if (!caught)
        if (Rigidbody2D* body = other->attachedRigidbody()) caught = body->GetComponent<LockedObject>();
    if (!caught) return;
    lockedObject = caught;
    RoMocLock();
}

void RoMocLv84::RoMocLock() {
    if (isLock) return;
    claw::SetFingers(Hook2_1, Hook2_2, true);
    LockedObject* held = lockedObject.Get();
    if (!held) return;
    haveTrigger = true;
    isLock = true;
    claw::PlayLocked();
    held->LockObject();
    claw::Hold(held->gameObject(), TargetHero);
}

void RoMocLv84::RoMocUnlock() {
    if (!isLock) {
        RestartSnap();
        return;
    }
    isLock = false;
    claw::SetFingers(Hook2_1, Hook2_2, false);
    if (haveTrigger) {
        if (LockedObject* held = lockedObject.Get()) held->UnLockObject();
        lockedObject = nullptr;
        haveTrigger = false;
    }
}

void RoMocLv84::MovePoosXFloat(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Vector3 at = transform()->localPosition();
    at.x = PossX1 + t * (PossX2 - PossX1);
    transform()->SetLocalPosition(at);
}

void RoMocLv84::Reflect(TypeInfo<RoMocLv84>& t) {
    t.Base<RailClaw>()
        .Field("haveTrigger", &RoMocLv84::haveTrigger)
        .Field("lockedObject", &RoMocLv84::lockedObject)
        .Op("MovePoosXFloat", &RoMocLv84::MovePoosXFloat);
}

REGISTER_COMPONENT(RoMocLv84);

}  // namespace tw
