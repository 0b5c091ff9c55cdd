#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace tw {

// An open line through `points` (local space, plus offset). Points closer than half a centimetre to
// the previous one are dropped; fewer than two distinct points make no shape.
class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();
    const std::vector<Vector2>& points() const { return points_; }
    // Copies into the collider's own list, reusing its storage: a line reshaped every frame
    // allocates nothing once the list has grown to its size.
    void SetPoints(const std::vector<Vector2>& points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);
    static void Reflect(TypeInfo<EdgeCollider2D>& t);

protected:
    void BuildShapes(detail::ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> points_;
    float edgeRadius_ = 0;
};

}  // namespace tw
