/*
 * Switches wooden boxes between held and falling through the LockObject and UnLockObject
 * overrides. Both types share Hold and Release for the body; one also turns its collider off while
 * held, the other records the state in isLock. Awake must fetch the components first, as the lock
 * calls skip those that are not set.
 */
#include "game/props/WoodBoxes.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {
namespace {

void Hold(Rigidbody2D* body) {
    if (!body) return;
    body->SetBodyType(RigidbodyType2D::Kinematic);
    // A kinematic body would otherwise drift on at the speed it had when grabbed.
    body->SetVelocity({0, 0});
}

void Release(Rigidbody2D* body, Transform* box) {
    if (body) body->SetBodyType(RigidbodyType2D::Dynamic);
    // Leaves whatever carried the box, so the carrier's motion no longer moves it.
    box->SetParent(nullptr, true);
}

}  // namespace

void BoxWoodLv83::Awake() {
    _rigidbody2D = GetComponent<Rigidbody2D>();
    _collider2D = GetComponent<Collider2D>();
}

void BoxWoodLv83::LockObject() {
    Hold(_rigidbody2D.Get());
    if (Collider2D* c = _collider2D.Get()) c->SetEnabled(false);
}

void BoxWoodLv83::UnLockObject() {
    // Enabled before the body turns dynamic, so the box does not start falling without its
    // collider.
    if (Collider2D* c = _collider2D.Get()) c->SetEnabled(true);
    Release(_rigidbody2D.Get(), transform());
}

void BoxWoodLv83::Reflect(TypeInfo<BoxWoodLv83>& t) {
    t.Base<LockedObject>();
}

void WoodBoxLv84::Awake() {
    _rigidbody2D = GetComponent<Rigidbody2D>();
}

void WoodBoxLv84::LockObject() {
    Hold(_rigidbody2D.Get());
    isLock = true;
}

void WoodBoxLv84::UnLockObject() {
    isLock = false;
    Release(_rigidbody2D.Get(), transform());
}

void WoodBoxLv84::Reflect(TypeInfo<WoodBoxLv84>& t) {
    t.Base<LockedObject>().Field("isLock", &WoodBoxLv84::isLock);
}

REGISTER_COMPONENT(BoxWoodLv83);
REGISTER_COMPONENT(WoodBoxLv84);

}  // namespace tw
