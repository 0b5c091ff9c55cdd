/*
 * Ties pairs of bodies together with Box2D joints. Enabling a component registers it with the
 * physics world; Build then settles the anchors and creates the Box2D joint, with the connected
 * side as body A and the own body as body B. Setters store their value first, then either have the
 * joint rebuilt through Changed or adjust the live one, so a value set before the joint exists is
 * picked up by the next Build. Angles are degrees in the components and radians in Box2D.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/WorldImpl.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

using detail::FromB2;
using detail::ToB2;
using detail::WorldImpl;

// ---- base ----

Joint2D::Joint2D() : state_(std::make_unique<detail::JointState>()) {}

// A joint that is still registered must leave the world here, or the world would keep a pointer to
// a dead component. Find may give null when the world went first.
Joint2D::~Joint2D() {
    if (state_->registered)
        if (WorldImpl* w = WorldImpl::Find()) w->RemoveJoint(this);
}

void Joint2D::Reflect(TypeInfo<Joint2D>& t) {
    t.Field("connectedBody", &Joint2D::connectedBody_)
        .Field("enableCollision", &Joint2D::enableCollision_)
        .Field("breakForce", &Joint2D::breakForce_)
        .Field("breakTorque", &Joint2D::breakTorque_);
}
REGISTER_COMPONENT(Joint2D);

void Joint2D::OnEnable() {
    WorldImpl::Get().AddJoint(this);
}

void Joint2D::OnDisable() {
    if (WorldImpl* w = WorldImpl::Find()) w->RemoveJoint(this);
}

// An unregistered joint has nothing to rebuild. A rebuild also measures the automatic anchor and
// distance afresh from where the bodies are now.
void Joint2D::Changed() {
    if (state_->registered) WorldImpl::Get().RebuildJoint(this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    if (body == connectedBody_.Get()) return;
    connectedBody_ = body;
    Changed();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

// Box2D takes collideConnected only from the definition, so a change needs a new joint.
void Joint2D::SetEnableCollision(bool enable) {
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    Changed();
}

// Read from the stored state, not from Box2D. The constructor always makes state_, so there is no
// null check.
Vector2 Joint2D::reactionForce() const {
    return state_->force;
}
float Joint2D::reactionTorque() const {
    return state_->torque;
}
bool Joint2D::isBuilt() const {
    return state_->joint != nullptr;
}

void AnchoredJoint2D::Reflect(TypeInfo<AnchoredJoint2D>& t) {
    t.Base<Joint2D>()
        .Field("anchor", &AnchoredJoint2D::anchor_)
        .Field("connectedAnchor", &AnchoredJoint2D::connectedAnchor_)
        .Field("autoConfigureConnectedAnchor", &AnchoredJoint2D::autoConfigureConnectedAnchor_);
}
REGISTER_COMPONENT(AnchoredJoint2D);

void AnchoredJoint2D::SetAnchor(Vector2 local) {
    anchor_ = local;
    Changed();
}

// Automatic mode has to go off, or ResolveAnchors would overwrite the given point.
void AnchoredJoint2D::SetConnectedAnchor(Vector2 localOrWorld) {
    connectedAnchor_ = localOrWorld;
    autoConfigureConnectedAnchor_ = false;
    Changed();
}

// Switching it off keeps the connected anchor last worked out.
void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    Changed();
}

void AnchoredJoint2D::ResolveAnchors(detail::JointContext& ctx, Vector2& worldA, Vector2& worldB) {
    worldA = ctx.ownTransform->TransformPoint(Vector3(anchor_));
    if (autoConfigureConnectedAnchor_) {
        // Stored in the other body's space, or in world space without one. With worldA at (2, 1)
        // and an unturned, unscaled other object at (5, 0) it becomes (-3, 1); with no other
        // object it is (2, 1).
        connectedAnchor_ =
            ctx.otherTransform ? Vector2(ctx.otherTransform->InverseTransformPoint(Vector3(worldA))) : worldA;
        worldB = worldA;
    } else {
        worldB = ctx.otherTransform ? Vector2(ctx.otherTransform->TransformPoint(Vector3(connectedAnchor_)))
                                    : connectedAnchor_;
    }
}

// ---- distance ----

DistanceJoint2D::DistanceJoint2D() {
    // An automatic connected anchor would fall on the own anchor, and the measured distance would
    // be 0.
    autoConfigureConnectedAnchor_ = false;
}

void DistanceJoint2D::Reflect(TypeInfo<DistanceJoint2D>& t) {
    t.Base<AnchoredJoint2D>()
        .Field("distance", &DistanceJoint2D::distance_)
        .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance_)
        .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_);
}
REGISTER_COMPONENT(DistanceJoint2D);

void DistanceJoint2D::Build(detail::JointContext& ctx) {
    Vector2 a, b;
    ResolveAnchors(ctx, a, b);
    // Measured again at each Build while automatic, and kept in distance_ for distance() to see.
    if (autoConfigureDistance_) distance_ = (b - a).magnitude();
    b2DistanceJointDef def;
    def.Initialize(ctx.other, ctx.own, ToB2(b), ToB2(a));
    // These replace the lengths Initialize took from the anchors. With distance 3, a rod has
    // minimum and maximum 3, while maxDistanceOnly gives 0 to 3, a rope that can go slack. The
    // slop keeps the length above zero.
    def.length = std::max(distance_, b2_linearSlop);
    def.maxLength = def.length;
    def.minLength = maxDistanceOnly_ ? 0.0f : def.length;
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = enableCollision_;
    ctx.joint = ctx.world->CreateJoint(&def);
}

void DistanceJoint2D::SetDistance(float distance) {
    distance_ = distance;
    autoConfigureDistance_ = false;  // a distance set by code is meant to stay
    if (auto* j = static_cast<b2DistanceJoint*>(state().joint)) {
        float len = j->SetLength(std::max(distance_, b2_linearSlop));
        j->SetMaxLength(len);
        j->SetMinLength(maxDistanceOnly_ ? 0.0f : len);
        // Body B is the own body; asleep, it would not react to the new length.
        j->GetBodyB()->SetAwake(true);
    }
}

void DistanceJoint2D::SetAutoConfigureDistance(bool automatic) {
    autoConfigureDistance_ = automatic;
    Changed();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool ropeLike) {
    maxDistanceOnly_ = ropeLike;
    // GetLength is the set length, not the present gap between the anchors.
    if (auto* j = static_cast<b2DistanceJoint*>(state().joint))
        j->SetMinLength(ropeLike ? 0.0f : j->GetLength());
}

// ---- hinge ----

void JointAngleLimits2D::Reflect(TypeInfo<JointAngleLimits2D>& t) {
    t.Field("min", &JointAngleLimits2D::min).Field("max", &JointAngleLimits2D::max);
}

void JointMotor2D::Reflect(TypeInfo<JointMotor2D>& t) {
    t.Field("motorSpeed", &JointMotor2D::motorSpeed).Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

void HingeJoint2D::Reflect(TypeInfo<HingeJoint2D>& t) {
    t.Base<AnchoredJoint2D>()
        .Field("useLimits", &HingeJoint2D::useLimits_)
        .Field("limits", &HingeJoint2D::limits_)
        .Field("useMotor", &HingeJoint2D::useMotor_)
        .Field("motor", &HingeJoint2D::motor_);
}
REGISTER_COMPONENT(HingeJoint2D);

void HingeJoint2D::Build(detail::JointContext& ctx) {
    Vector2 a, b;
    ResolveAnchors(ctx, a, b);
    b2RevoluteJointDef def;
    // Takes the bodies' present relative angle as zero, so jointAngle counts from here.
    def.Initialize(ctx.other, ctx.own, ToB2(a));
    // Initialize put both anchors at a; a connected anchor set by hand may lie elsewhere, and the
    // solver then pulls the two together. ctx.other must be a body even when ctx.otherTransform is
    // null.
    def.localAnchorA = ctx.other->GetLocalPoint(ToB2(b));
    def.collideConnected = enableCollision_;
    ctx.joint = ctx.world->CreateJoint(&def);
    Apply();
}

void HingeJoint2D::Apply() {
    auto* j = static_cast<b2RevoluteJoint*>(state().joint);
    if (!j) return;
    // Box2D needs the lower limit first, so swapped values are put in order: min 90 and max -45
    // become -0.785 and 1.571 radians.
    float lo = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
    float hi = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
    j->SetLimits(lo, hi);
    j->EnableLimit(useLimits_);
    j->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
    j->EnableMotor(useMotor_);
    j->GetBodyB()->SetAwake(true);
}

// Like the other limit and motor setters, this adjusts the live joint through Apply; a rebuild
// would move the zero of jointAngle.
void HingeJoint2D::SetUseLimits(bool use) {
    useLimits_ = use;
    Apply();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    limits_ = limits;
    Apply();
}

void HingeJoint2D::SetUseMotor(bool use) {
    useMotor_ = use;
    Apply();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    motor_ = motor;
    Apply();
}

// Gives 0 while no joint is built, which looks the same as a hinge at its starting angle.
float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(state().joint);
    return j ? j->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(state().joint);
    return j ? j->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace tw
