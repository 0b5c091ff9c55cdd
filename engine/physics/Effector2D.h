#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/physics/Physics2D.h"

namespace tw {

template <class T>
class TypeInfo;
class Rigidbody2D;

enum class EffectorSelection2D { Rigidbody = 0, Collider = 1 };
enum class EffectorForceMode2D { Constant = 0, InverseLinear = 1, InverseSquared = 2 };

// One body inside an effector's area this step.
struct EffectorTarget {
    Rigidbody2D* body = nullptr;
    Collider2D* collider = nullptr;  // the body's collider that overlaps
    Collider2D* source = nullptr;    // the effector's collider
};

// Base of the effectors: each physics step, before the world steps, every dynamic body overlapping a
// collider of this object (those marked usedByEffector, or its triggers when none is marked) gets
// Apply once per overlapping collider.
class Effector2D : public Behaviour {
public:
    bool useColliderMask = false;
    uint32_t colliderMask = Physics2D::AllLayers;

    void OnEnable() override;
    void OnDisable() override;
    virtual void Apply(const EffectorTarget& target, float dt) = 0;
    static void Reflect(TypeInfo<Effector2D>& t);
};

// Pushes bodies away from (positive magnitude) or towards (negative) its source.
class PointEffector2D : public Effector2D {
public:
    float forceMagnitude = 0;  // newtons
    float forceVariation = 0;  // a random amount in ±variation added each step
    float distanceScale = 1;
    float drag = 0;
    float angularDrag = 0;
    EffectorSelection2D forceSource = EffectorSelection2D::Collider;
    EffectorSelection2D forceTarget = EffectorSelection2D::Rigidbody;
    EffectorForceMode2D forceMode = EffectorForceMode2D::Constant;

    void Apply(const EffectorTarget& target, float dt) override;
    static void Reflect(TypeInfo<PointEffector2D>& t);
};

// Pushes bodies along one direction (a fan, a conveyor of air).
class AreaEffector2D : public Effector2D {
public:
    bool useGlobalAngle = false;  // otherwise the angle turns with the object
    float forceAngle = 0;         // degrees
    float forceMagnitude = 0;
    float forceVariation = 0;
    float drag = 0;
    float angularDrag = 0;
    EffectorSelection2D forceTarget = EffectorSelection2D::Rigidbody;

    void Apply(const EffectorTarget& target, float dt) override;
    static void Reflect(TypeInfo<AreaEffector2D>& t);
};

// A fluid below surfaceLevel (local y of this object): lifts bodies by the area they have under the
// surface and slows them there.
class BuoyancyEffector2D : public Effector2D {
public:
    float surfaceLevel = 0;
    float density = 2;
    float linearDrag = 1;
    float angularDrag = 1;
    float flowAngle = 0;  // degrees, world
    float flowMagnitude = 0;
    float flowVariation = 0;

    void Apply(const EffectorTarget& target, float dt) override;
    static void Reflect(TypeInfo<BuoyancyEffector2D>& t);
};

}  // namespace tw
