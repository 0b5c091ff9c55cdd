/*
 * Switches a Rigidbody2D between kinematic and dynamic as its object is held and let go; isLock
 * follows the calls even when there is no body to switch.
 */
#include "game/machines/LockedBody.h"

#include "engine/reflect/TypeInfo.h"
#include "game/machines/ClawParts.h"

namespace tw {

void LockedBody::Awake() {
    if (!body) body = GetComponent<Rigidbody2D>();
}

void LockedBody::LockObject() {
    if (Rigidbody2D* b = body.Get()) {
        b->SetBodyType(RigidbodyType2D::Kinematic);
        // A kinematic body keeps moving at its last velocity, so without these resets it would
        // drift off its holder.
        b->SetVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
    isLock = true;
}

void LockedBody::UnLockObject() {
    claw::Drop(gameObject());
    if (Rigidbody2D* b = body.Get()) b->SetBodyType(RigidbodyType2D::Dynamic);
    isLock = false;
}

void LockedBody::Reflect(TypeInfo<LockedBody>& t) {
    t.Base<LockedObject>().Field("body", &LockedBody::body).Field("isLock", &LockedBody::isLock);
}

REGISTER_COMPONENT(LockedBody);

}  // namespace tw
