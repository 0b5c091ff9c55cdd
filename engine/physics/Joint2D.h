#pragma once
#include <limits>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/physics/Physics2D.h"

namespace tw {

template <class T>
class TypeInfo;
class Rigidbody2D;
namespace detail {
struct JointState;
struct JointContext;
class WorldImpl;
}  // namespace detail

// Base of the joints. A joint sits on an object with a Rigidbody2D and ties it to connectedBody, or
// to a fixed point in the world when there is none. It exists while enabled; past breakForce
// (newtons) or breakTorque it breaks and its component is destroyed.
class Joint2D : public Behaviour {
public:
    Joint2D();
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Rigidbody2D* attachedRigidbody() const;
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float force) { breakForce_ = force; }
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float torque) { breakTorque_ = torque; }
    // Force and torque the joint applied in the last step.
    Vector2 reactionForce() const;
    float reactionTorque() const;
    // Whether the joint is in the world now (both bodies exist).
    bool isBuilt() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Joint2D>& t);

protected:
    friend class detail::WorldImpl;
    virtual void Build(detail::JointContext& ctx) = 0;
    // Rebuilds the joint after a parameter changed.
    void Changed();
    detail::JointState& state() const { return *state_; }

    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;
    float breakForce_ = std::numeric_limits<float>::max();  // unbreakable
    float breakTorque_ = std::numeric_limits<float>::max();

private:
    std::unique_ptr<detail::JointState> state_;
};

// A joint with an anchor on its own body and one on the connected body (or in the world).
class AnchoredJoint2D : public Joint2D {
public:
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 local);
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 localOrWorld);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    static void Reflect(TypeInfo<AnchoredJoint2D>& t);

protected:
    // Both anchors in world space, connectedAnchor worked out first when it is automatic.
    void ResolveAnchors(detail::JointContext& ctx, Vector2& worldA, Vector2& worldB);

    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
};

}  // namespace tw
