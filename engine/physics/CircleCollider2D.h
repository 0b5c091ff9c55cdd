#pragma once
#include "engine/physics/Collider2D.h"

namespace tw {

// A circle; its radius scales with the larger of the object's world x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    static void Reflect(TypeInfo<CircleCollider2D>& t);

protected:
    void BuildShapes(detail::ShapeBuilder& builder) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace tw
