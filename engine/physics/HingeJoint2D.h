#pragma once
#include "engine/physics/Joint2D.h"

namespace tw {

template <class T>
class TypeInfo;

// Angle limits of a hinge, degrees of the own body's turn relative to the connected one.
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
    static void Reflect(TypeInfo<JointAngleLimits2D>& t);
};

struct JointMotor2D {
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 10000;
    static void Reflect(TypeInfo<JointMotor2D>& t);
};

// Pins the two anchors together and lets the bodies turn about them.
class HingeJoint2D : public AnchoredJoint2D {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D limits);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);
    // Own body's turn relative to the connected one since the joint was made, degrees.
    float jointAngle() const;
    float jointSpeed() const;  // degrees per second
    static void Reflect(TypeInfo<HingeJoint2D>& t);

protected:
    void Build(detail::JointContext& ctx) override;

private:
    void Apply();
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    bool useMotor_ = false;
    JointMotor2D motor_;
};

}  // namespace tw
