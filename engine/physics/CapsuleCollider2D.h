#pragma once
#include "engine/physics/Collider2D.h"

namespace tw {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A stadium that fills `size`: two half circles joined by a rectangle along `direction`. When the
// size is shorter along the direction than across it, it is a circle.
class CapsuleCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);
    // Offset and size in one rebuild (the hero swaps both at each state change).
    void SetShape(Vector2 offset, Vector2 size);
    static void Reflect(TypeInfo<CapsuleCollider2D>& t);

protected:
    void BuildShapes(detail::ShapeBuilder& builder) const override;

private:
    Vector2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace tw
