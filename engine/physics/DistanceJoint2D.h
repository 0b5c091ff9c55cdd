#pragma once
#include "engine/physics/Joint2D.h"

namespace tw {

// Keeps the two anchors `distance` apart, or at most that far with maxDistanceOnly (a rope).
class DistanceJoint2D : public AnchoredJoint2D {
public:
    DistanceJoint2D();
    float distance() const { return distance_; }
    void SetDistance(float distance);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool automatic);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool ropeLike);
    static void Reflect(TypeInfo<DistanceJoint2D>& t);

protected:
    void Build(detail::JointContext& ctx) override;

private:
    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace tw
