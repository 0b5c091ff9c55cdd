/*
 * Keeps a rigid body's settings in the component and passes them on to a Box2D body while one
 * exists. rec_->body marks the two states: when it is null, settings are only stored and
 * WorldImpl::AddBody reads them on creation; otherwise the setters also update the live body.
 * OnEnable creates or re-enables the body, OnDisable removes or disables it, and moves of the
 * transform are queued for the next sync. Angles are degrees here and radians in Box2D, so they
 * are converted on the way through.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/physics/MaterialField.h"
#include "engine/physics/WorldImpl.h"
#include "engine/reflect/TypeInfo.h"

TW_ENUM_NAMES(tw::RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2});
// 5 and 6 have no enumerator of their own; they are the sums 1 + 4 and 2 + 4, named so that these
// combinations have a text form too.
TW_ENUM_NAMES(tw::RigidbodyConstraints2D, {"None", 0}, {"FreezePositionX", 1}, {"FreezePositionY", 2},
              {"FreezePosition", 3}, {"FreezeRotation", 4}, {"FreezePositionXRotation", 5},
              {"FreezePositionYRotation", 6}, {"FreezeAll", 7});
TW_ENUM_NAMES(tw::CollisionDetectionMode2D, {"Discrete", 0}, {"Continuous", 1});

namespace tw {

using detail::FromB2;
using detail::ToB2;
using detail::WorldImpl;

Rigidbody2D::Rigidbody2D() : rec_(std::make_unique<detail::BodyRec>()) {}

// The world keeps raw pointers to rec_, which dies with this component, so a body still in the
// world is taken out first.
Rigidbody2D::~Rigidbody2D() {
    if (rec_->body)
        if (WorldImpl* w = WorldImpl::Find()) w->RemoveBody(this);
}

void Rigidbody2D::Reflect(TypeInfo<Rigidbody2D>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType_)
        .Field("simulated", &Rigidbody2D::simulated_)
        .Field("useAutoMass", &Rigidbody2D::useAutoMass_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("drag", &Rigidbody2D::drag_)
        .Field("angularDrag", &Rigidbody2D::angularDrag_)
        .Field("gravityScale", &Rigidbody2D::gravityScale_)
        .Field("constraints", &Rigidbody2D::constraints_)
        .Field("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode_)
        .Field("sharedMaterial", &Rigidbody2D::sharedMaterial_)
        .Field("velocity", &Rigidbody2D::velocity_)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity_)
        .Op("WakeUp", &Rigidbody2D::WakeUp)
        .Op("Sleep", &Rigidbody2D::Sleep)
        .Op("SetGravityScale", &Rigidbody2D::SetGravityScale)
        .Op("SetIsKinematic", &Rigidbody2D::SetIsKinematic)
        .Op("SetSimulated", &Rigidbody2D::SetSimulated);
}
REGISTER_COMPONENT(Rigidbody2D);

void Rigidbody2D::OnEnable() {
    auto& w = WorldImpl::Get();
    // A body that was only disabled is still in the world and keeps its colliders, so it is
    // switched back on instead of created again. Passing simulated_ applies a SetSimulated call
    // made while the component was disabled.
    if (rec_->body) {
        w.EnableBody(this, simulated_);
        return;
    }
    w.AddBody(this);
}

void Rigidbody2D::OnDisable() {
    WorldImpl* w = WorldImpl::Find();
    if (!w || !rec_->body) return;
    bool leaving = IsDestroying() || gameObject()->IsDestroying() || !gameObject()->activeInHierarchy();
    if (leaving) {
        w->RemoveBody(this);
    } else {
        w->EnableBody(this, false);  // a disabled body stays in place, out of the simulation
    }
}

// While the world itself writes a pose, Writing() is true and the change is ignored; without that
// test a step's result would come back as a move made by code.
void Rigidbody2D::OnTransformChanged() {
    if (rec_->body && !WorldImpl::Writing()) WorldImpl::Get().BodyMoved(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (rec_->body) WorldImpl::Get().SetBodyType(this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (rec_->body && isActiveAndEnabled()) WorldImpl::Get().EnableBody(this, simulated);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (rec_->body) {
        rec_->body->SetGravityScale(scale);
        rec_->body->SetAwake(true);
    }
}

Vector2 Rigidbody2D::velocity() const {
    return rec_->body ? FromB2(rec_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (!rec_->body) return;
    rec_->body->SetLinearVelocity(ToB2(v));
    if (v.sqrMagnitude() > 0) rec_->body->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    return rec_->body ? rec_->body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (!rec_->body) return;
    rec_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    if (degreesPerSecond != 0) rec_->body->SetAwake(true);
}

// The order matters: a change in SetFixedRotation makes Box2D recompute mass from the fixtures, so
// ApplyMass must follow to restore the set mass, and BuildLock comes last because it anchors at
// the centre of mass.
void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
    if (c == constraints_) return;
    constraints_ = c;
    if (!rec_->body) return;
    rec_->body->SetFixedRotation(freezeRotation());
    WorldImpl& w = WorldImpl::Get();
    w.ApplyMass(*rec_);
    w.BuildLock(*rec_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    // Only the rotation bit changes: clearing it in FreezeAll gives 7 & ~4 = 3, FreezePosition,
    // and setting it on FreezePositionX gives 1 | 4 = 5.
    int bits = static_cast<int>(constraints_) & ~static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    if (freeze) bits |= static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints2D>(bits));
}

float Rigidbody2D::mass() const {
    // Box2D gives non-dynamic bodies no mass, so for them the stored value is returned. A live
    // dynamic body may differ from mass_: with auto mass off, SetMass(0) reads back as 0.0001, the
    // floor in ApplyMass.
    if (rec_->body && rec_->body->GetType() == b2_dynamicBody) return rec_->body->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float kg) {
    mass_ = kg;
    if (rec_->body) WorldImpl::Get().ApplyMass(*rec_);
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
    useAutoMass_ = automatic;
    if (rec_->body) WorldImpl::Get().ApplyMass(*rec_);
}

float Rigidbody2D::inertia() const {
    return rec_->body ? rec_->body->GetInertia() : 0.0f;
}

void Rigidbody2D::SetDrag(float linearDamping) {
    drag_ = linearDamping;
    if (rec_->body) rec_->body->SetLinearDamping(linearDamping);
}

void Rigidbody2D::SetAngularDrag(float angularDamping) {
    angularDrag_ = angularDamping;
    if (rec_->body) rec_->body->SetAngularDamping(angularDamping);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetectionMode_ = mode;
    if (rec_->body) rec_->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(PhysicsMaterialRef material) {
    if (material == sharedMaterial_) return;
    sharedMaterial_ = std::move(material);
    if (rec_->body) WorldImpl::Get().RefreshBodyMaterial(*rec_);
}

Vector2 Rigidbody2D::position() const {
    // After code has moved the transform this still returns the body's old place until the next
    // sync.
    if (rec_->body) return FromB2(rec_->body->GetPosition());
    return transform()->position();
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (!rec_->body) {
        transform()->SetPosition({p.x, p.y, transform()->position().z});
        return;
    }
    WorldImpl::Get().TeleportBody(*rec_, ToB2(p), rec_->body->GetAngle(), true);
}

float Rigidbody2D::rotation() const {
    if (rec_->body) return rec_->body->GetAngle() * Mathf::Rad2Deg;
    return transform()->eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!rec_->body) {
        Vector3 e = transform()->eulerAngles();
        transform()->SetEulerAngles({e.x, e.y, degrees});
        return;
    }
    WorldImpl::Get().TeleportBody(*rec_, rec_->body->GetPosition(), degrees * Mathf::Deg2Rad, true);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    return rec_->body ? FromB2(rec_->body->GetWorldCenter()) : position();
}

// Adds the spin to the linear velocity: turning at 2 rad/s, a point 3 m to the right of the centre
// of mass moves 6 m/s faster upwards. Without a body the spin is left out.
Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    return rec_->body ? FromB2(rec_->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : velocity_;
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (!rec_->body) {
        SetPosition(target);
        return;
    }
    // Only a request: Step turns the target into a velocity. A second call before the step
    // replaces the target, and MoveRotation can share the same entry.
    rec_->hasMove = true;
    rec_->moveTarget = ToB2(target);
    WorldImpl::Get().RequestMove(*rec_);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!rec_->body) {
        SetRotation(degrees);
        return;
    }
    rec_->hasMoveRotation = true;
    rec_->moveAngle = degrees * Mathf::Deg2Rad;
    WorldImpl::Get().RequestMove(*rec_);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = rec_->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // An impulse changes the velocity at once, 6 N s on 2 kg adding 3 m/s, while a force is
    // gathered by Box2D and acts over the next step.
    if (mode == ForceMode2D::Impulse) {
        b->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        b->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    b2Body* b = rec_->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) {
        b->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    } else {
        b->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    }
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
    if (!rec_->body) return;
    // Turns the direction by the body's angle without moving it: at 90 degrees (1, 0) becomes (0,
    // 1).
    AddForce(FromB2(rec_->body->GetWorldVector(ToB2(localForce))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = rec_->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) {
        b->ApplyAngularImpulse(torque, true);
    } else {
        b->ApplyTorque(torque, true);
    }
}

bool Rigidbody2D::IsAwake() const {
    return rec_->body && rec_->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (rec_->body) rec_->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D zeroes the velocities and pending forces of a body put to sleep, so a later WakeUp
    // starts from rest.
    if (rec_->body) rec_->body->SetAwake(false);
}

bool Rigidbody2D::IsTouching(const Collider2D* collider) const {
    if (!rec_->body) return false;
    const WorldImpl& w = WorldImpl::Get();
    for (Collider2D* own : rec_->colliders)
        if (w.Touching(own, collider)) return true;
    return false;
}

int Rigidbody2D::attachedColliderCount() const {
    return static_cast<int>(rec_->colliders.size());
}

}  // namespace tw
