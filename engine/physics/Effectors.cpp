/*
 * Turns the overlap of a body with an effector's collider into forces and torques on that body.
 * Enabling an effector enters it in the physics world and disabling takes it out; in between,
 * Apply handles one overlapping collider per call. Each kind works out its own push, then shares
 * the same drag. Everything goes in as a force or torque for the coming world step, so dt has no
 * part in the sums.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/WorldImpl.h"
#include "engine/reflect/TypeInfo.h"

TW_ENUM_NAMES(tw::EffectorSelection2D, {"Rigidbody", 0}, {"Collider", 1});
TW_ENUM_NAMES(tw::EffectorForceMode2D, {"Constant", 0}, {"InverseLinear", 1}, {"InverseSquared", 2});

namespace tw {

using detail::WorldImpl;

namespace {
// Where a collider's force lands: its offset point in the world.
Vector2 ColliderCentre(const Collider2D* c) {
    return c->transform()->TransformPoint(Vector3(c->offset()));
}

// Draws a new random amount at each call, so two colliders in one step may be pushed differently.
// The sign of variation is dropped to keep the range in order: magnitude 10 with variation -2
// gives between 8 and 12.
float Vary(float magnitude, float variation) {
    return variation == 0 ? magnitude
                          : magnitude + Random::Range(-std::fabs(variation), std::fabs(variation));
}

void Push(const EffectorTarget& t, EffectorSelection2D target, Vector2 force) {
    if (target == EffectorSelection2D::Collider) {
        t.body->AddForceAtPosition(force, ColliderCentre(t.collider));
    } else {
        t.body->AddForce(force);
    }
}

// Scaling by mass and inertia makes the slowdown the same for light and heavy bodies: at velocity
// 3, linear 1 and share 0.5 the deceleration is 1.5 whatever the mass. A coefficient of zero or
// less adds nothing.
void Drag(Rigidbody2D* body, float linear, float angular, float share = 1) {
    if (linear > 0) body->AddForce(body->velocity() * (-linear * share * body->mass()));
    if (angular > 0)
        body->AddTorque(-angular * share * body->inertia() * body->angularVelocity() * Mathf::Deg2Rad);
}
}  // namespace

void Effector2D::Reflect(TypeInfo<Effector2D>& t) {
    t.Field("useColliderMask", &Effector2D::useColliderMask).Field("colliderMask", &Effector2D::colliderMask);
}
REGISTER_COMPONENT(Effector2D);

void Effector2D::OnEnable() {
    WorldImpl::Get().AddEffector(this);
}

void Effector2D::OnDisable() {
    if (WorldImpl* w = WorldImpl::Find()) w->RemoveEffector(this);
}

// ---- point ----

void PointEffector2D::Reflect(TypeInfo<PointEffector2D>& t) {
    t.Base<Effector2D>()
        .Field("forceMagnitude", &PointEffector2D::forceMagnitude)
        .Field("forceVariation", &PointEffector2D::forceVariation)
        .Field("distanceScale", &PointEffector2D::distanceScale)
        .Field("drag", &PointEffector2D::drag)
        .Field("angularDrag", &PointEffector2D::angularDrag)
        .Field("forceSource", &PointEffector2D::forceSource)
        .Field("forceTarget", &PointEffector2D::forceTarget)
        .Field("forceMode", &PointEffector2D::forceMode);
}
REGISTER_COMPONENT(PointEffector2D);

void PointEffector2D::Apply(const EffectorTarget& t, float dt) {
    (void)dt;
    // A Rigidbody source without a body falls back to this object's own position.
    Vector2 from = forceSource == EffectorSelection2D::Collider
                       ? ColliderCentre(t.source)
                       : (t.source->attachedRigidbody() ? t.source->attachedRigidbody()->position()
                                                        : Vector2(transform()->position()));
    Vector2 to = forceTarget == EffectorSelection2D::Collider ? ColliderCentre(t.collider)
                                                              : t.body->worldCenterOfMass();
    Vector2 d = to - from;
    float dist = d.magnitude();
    // Coinciding points give no direction, and d / dist below would divide by almost nothing. The
    // drag is skipped too.
    if (dist < 1e-5f) return;
    float magnitude = Vary(forceMagnitude, forceVariation);
    // Close to the source the inverse modes are held at a tenth of a unit so they stay finite.
    float scaled = std::max(dist * distanceScale, 0.1f);
    // The variation is already in magnitude, so it fades with distance as well. For magnitude 12,
    // distance 4 and distanceScale 0.5, scaled is 2: InverseLinear gives 6, InverseSquared 3, and
    // Constant stays 12.
    if (forceMode == EffectorForceMode2D::InverseLinear) magnitude /= scaled;
    if (forceMode == EffectorForceMode2D::InverseSquared) magnitude /= scaled * scaled;
    Push(t, forceTarget, d / dist * magnitude);
    Drag(t.body, drag, angularDrag);
}

// ---- area ----

void AreaEffector2D::Reflect(TypeInfo<AreaEffector2D>& t) {
    t.Base<Effector2D>()
        .Field("useGlobalAngle", &AreaEffector2D::useGlobalAngle)
        .Field("forceAngle", &AreaEffector2D::forceAngle)
        .Field("forceMagnitude", &AreaEffector2D::forceMagnitude)
        .Field("forceVariation", &AreaEffector2D::forceVariation)
        .Field("drag", &AreaEffector2D::drag)
        .Field("angularDrag", &AreaEffector2D::angularDrag)
        .Field("forceTarget", &AreaEffector2D::forceTarget);
}
REGISTER_COMPONENT(AreaEffector2D);

void AreaEffector2D::Apply(const EffectorTarget& t, float dt) {
    (void)dt;
    // A forceAngle of 30 on an object turned by 60 pushes at 90 degrees, straight up; with
    // useGlobalAngle it stays at 30.
    float angle = forceAngle + (useGlobalAngle ? 0.0f : transform()->eulerAngles().z);
    float rad = angle * Mathf::Deg2Rad;
    Push(t, forceTarget, Vector2(std::cos(rad), std::sin(rad)) * Vary(forceMagnitude, forceVariation));
    Drag(t.body, drag, angularDrag);
}

// ---- buoyancy ----

void BuoyancyEffector2D::Reflect(TypeInfo<BuoyancyEffector2D>& t) {
    t.Base<Effector2D>()
        .Field("surfaceLevel", &BuoyancyEffector2D::surfaceLevel)
        .Field("density", &BuoyancyEffector2D::density)
        .Field("linearDrag", &BuoyancyEffector2D::linearDrag)
        .Field("angularDrag", &BuoyancyEffector2D::angularDrag)
        .Field("flowAngle", &BuoyancyEffector2D::flowAngle)
        .Field("flowMagnitude", &BuoyancyEffector2D::flowMagnitude)
        .Field("flowVariation", &BuoyancyEffector2D::flowVariation);
}
REGISTER_COMPONENT(BuoyancyEffector2D);

void BuoyancyEffector2D::Apply(const EffectorTarget& t, float dt) {
    (void)dt;
    // Only the world y is kept, so the surface stays level however the object is turned.
    float surface = transform()->TransformPoint(Vector3(0, surfaceLevel, 0)).y;
    Vector2 centroid;
    float total = 0;
    float area = detail::SubmergedArea(*t.collider, surface, centroid, total);
    if (area <= 0 || total <= 0) return;
    // The part of the collider under the surface, which weakens flow and drag for a body that is
    // barely in. The check above keeps total from being zero here.
    float share = std::min(1.0f, area / total);
    // Points against gravity: gravity (0, -9.81), density 2 and area 0.5 give (0, 9.81). It takes
    // no share because area already shrinks as the body rises; acting at centroid, it can also
    // turn the body.
    Vector2 lift = Physics2D::gravity() * (-density * area);
    t.body->AddForceAtPosition(lift, centroid);
    float flow = Vary(flowMagnitude, flowVariation);
    if (flow != 0) {
        float rad = flowAngle * Mathf::Deg2Rad;
        t.body->AddForceAtPosition(Vector2(std::cos(rad), std::sin(rad)) * (flow * share), centroid);
    }
    Drag(t.body, linearDrag, angularDrag, share);
}

}  // namespace tw
