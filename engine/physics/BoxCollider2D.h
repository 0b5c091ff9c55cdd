#pragma once
#include "engine/physics/Collider2D.h"

namespace tw {

// A rectangle of `size` around `offset`; edgeRadius rounds it and grows it by the radius.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);
    static void Reflect(TypeInfo<BoxCollider2D>& t);

protected:
    void BuildShapes(detail::ShapeBuilder& builder) const override;

private:
    Vector2 size_{1, 1};
    float edgeRadius_ = 0;
};

}  // namespace tw
