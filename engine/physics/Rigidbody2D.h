#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

namespace tw {

template <class T>
class TypeInfo;
namespace detail {
struct BodyRec;
class WorldImpl;
}  // namespace detail

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bit flags; combine with |.
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

// A simulated body. Its colliders are those on its object and on children without a body of their
// own. Each physics step writes the body's pose to the transform; moving the transform by code
// moves the body before the next step, keeping its velocity. Angles are degrees.
class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D c);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    // With useAutoMass off (the default) the body weighs `mass` kg whatever its size.
    float mass() const;
    void SetMass(float kg);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool automatic);
    float inertia() const;
    float drag() const { return drag_; }
    void SetDrag(float linearDamping);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDamping);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    const PhysicsMaterialRef& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(PhysicsMaterialRef material);

    // World pose of the body. Setting either teleports the body and its transform at once.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);
    Vector2 worldCenterOfMass() const;
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    // Moves the body to the target during the next step, pushing what is in the way.
    void MovePosition(Vector2 target);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);  // newton metres

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();
    bool IsTouching(const Collider2D* collider) const;
    int attachedColliderCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

    static void Reflect(TypeInfo<Rigidbody2D>& t);

private:
    friend class detail::WorldImpl;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool useAutoMass_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetectionMode_ = CollisionDetectionMode2D::Discrete;
    PhysicsMaterialRef sharedMaterial_;
    // Held while the body is outside the world.
    Vector2 velocity_;
    float angularVelocity_ = 0;
    std::unique_ptr<detail::BodyRec> rec_;
};

}  // namespace tw
