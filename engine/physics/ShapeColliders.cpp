// The box, circle, capsule and edge colliders: each only says which shapes it is made of.
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/WorldImpl.h"
#include "engine/reflect/TypeInfo.h"

TW_ENUM_NAMES(tw::CapsuleDirection2D, {"Vertical", 0}, {"Horizontal", 1});

namespace tw {

// ---- box ----

void BoxCollider2D::Reflect(TypeInfo<BoxCollider2D>& t) {
    t.Base<Collider2D>()
        .Field("size", &BoxCollider2D::size_)
        .Field("edgeRadius", &BoxCollider2D::edgeRadius_);
}
REGISTER_COMPONENT(BoxCollider2D);

// Setting the same size again returns before ShapeChanged, so the fixtures are not touched for
// nothing; the other setters here do the same.
void BoxCollider2D::SetSize(Vector2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    if (radius == edgeRadius_) return;
    edgeRadius_ = radius;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(detail::ShapeBuilder& b) const {
    // Box maps the corners itself, so offset and half size stay in local units. Negative sizes
    // count as their absolute value and a negative radius as 0.
    b.Box(offset_, {std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f}, std::max(0.0f, edgeRadius_));
}

// ---- circle ----

void CircleCollider2D::Reflect(TypeInfo<CircleCollider2D>& t) {
    t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius_);
}
REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(detail::ShapeBuilder& b) const {
    Vector2 s = b.AxisScale();
    // A circle cannot be stretched, so the larger axis scale wins: radius 0.5 under scale (2, 1)
    // becomes 1.
    b.Circle(b.ToBody(offset_), std::fabs(radius_) * std::max(s.x, s.y));
}

// ---- capsule ----

void CapsuleCollider2D::Reflect(TypeInfo<CapsuleCollider2D>& t) {
    t.Base<Collider2D>()
        .Field("size", &CapsuleCollider2D::size_)
        .Field("direction", &CapsuleCollider2D::direction_);
}
REGISTER_COMPONENT(CapsuleCollider2D);

void CapsuleCollider2D::SetSize(Vector2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

// Changes both values behind a single ShapeChanged call.
void CapsuleCollider2D::SetShape(Vector2 offset, Vector2 size) {
    if (offset == offset_ && size == size_) return;
    offset_ = offset;
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(detail::ShapeBuilder& b) const {
    // Worked out at world size along the local axes, then mapped back into local units.
    Vector2 s = b.AxisScale();
    // The scales are divisors below, and a collider flattened along an axis gets no shape.
    if (s.x < 1e-6f || s.y < 1e-6f) return;
    float w = std::fabs(size_.x) * s.x, h = std::fabs(size_.y) * s.y;
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float across = vertical ? w : h, along = vertical ? h : w;
    float r = across * 0.5f;
    // At scale 1 a vertical capsule of size (1, 2) has r = 0.5 and halfSpan = 0.5. For size (2, 1)
    // the span would be -0.5 and is cut to 0, leaving one circle of radius 1.
    float halfSpan = std::max(0.0f, along * 0.5f - r);
    if (halfSpan < b2_linearSlop) {
        b.Circle(b.ToBody(offset_), std::max(across, along) * 0.5f);
        return;
    }
    // halfSpan is in world units while ToBody scales again, hence the division.
    Vector2 axis = vertical ? Vector2(0, halfSpan / s.y) : Vector2(halfSpan / s.x, 0);
    b.Circle(b.ToBody(offset_ + axis), r);
    b.Circle(b.ToBody(offset_ - axis), r);
    // The box keeps inside the circles' sides: Box2D adds its skin around polygons.
    float side = std::max(r - b2_polygonRadius, r * 0.5f);
    // For r under twice b2_polygonRadius the half of r is the larger choice, which keeps the box
    // from vanishing in thin capsules.
    Vector2 half = vertical ? Vector2(side / s.x, halfSpan / s.y) : Vector2(halfSpan / s.x, side / s.y);
    b.Box(offset_, half, 0);
}

// ---- edge ----

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::Reflect(TypeInfo<EdgeCollider2D>& t) {
    t.Base<Collider2D>()
        .Field("points", &EdgeCollider2D::points_)
        .Field("edgeRadius", &EdgeCollider2D::edgeRadius_);
}
REGISTER_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::SetPoints(const std::vector<Vector2>& points) {
    if (points == points_) return;
    points_ = points;
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    if (radius == edgeRadius_) return;
    edgeRadius_ = radius;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(detail::ShapeBuilder& b) const {
    // Kept between calls so that rebuilding does not allocate each time; it must be cleared first.
    thread_local std::vector<Vector2> pts;
    pts.clear();
    // The offset is in local units, so it is added before the mapping to body space.
    for (Vector2 p : points_) pts.push_back(b.ToBody(p + offset_));
    b.Chain(pts, std::max(0.0f, edgeRadius_));
}

}  // namespace tw
