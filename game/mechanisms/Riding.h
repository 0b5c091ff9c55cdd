#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

// Riding a moving object is being its child: the object that rides is the body a touching collider
// belongs to (the hero's colliders sit on its body), or the collider's own object.
inline GameObject* RiderOf(Collider2D* other) {
    if (Rigidbody2D* body = other->attachedRigidbody()) return body->gameObject();
    return other->gameObject();
}

// Makes the rider a child of `carrier`, keeping where it stands in the world.
inline void CarryRider(Collider2D* other, Transform* carrier) {
    RiderOf(other)->transform()->SetParent(carrier, true);
}

// Lets the rider go to the scene root; with `onlyFrom`, only when that is what carries it now.
inline void ReleaseRider(Collider2D* other, const Transform* onlyFrom = nullptr) {
    Transform* rider = RiderOf(other)->transform();
    if (onlyFrom && rider->parent() != onlyFrom) return;
    if (rider->parent()) rider->SetParent(nullptr, true);
}

}  // namespace tw
