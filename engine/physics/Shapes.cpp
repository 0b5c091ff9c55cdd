/*
 * Turns collider geometry into Box2D shapes in body space, and measures how much of a collider
 * lies below a surface line. A collider's BuildShapes calls Box, Circle, Polygon or Chain on a
 * ShapeBuilder; these map or check the points, refuse what Box2D cannot use, and hand the shape to
 * Add, which either creates a fixture or overwrites an existing one in place. The Affine maps at
 * the top supply the collider-to-body matrix, and TransformPose reduces a 3D transform to a 2D
 * position and angle.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/WorldImpl.h"

namespace tw::detail {

bool Affine::NearlyEqual(const Affine& o, float eps) const {
    return std::fabs(a - o.a) < eps && std::fabs(b - o.b) < eps && std::fabs(c - o.c) < eps &&
           std::fabs(d - o.d) < eps && std::fabs(tx - o.tx) < eps && std::fabs(ty - o.ty) < eps;
}

Affine Affine::FromPose(Vector2 position, float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, position.x, position.y};
}

Affine Affine::Inverse() const {
    float det = Det();
    // A matrix flattened to a line or point has no inverse; a default Affine is returned instead
    // of dividing by about 0.
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    Affine r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Applies o first and then this map. (a, b) and (c, d) are the images of the x and y axes, (tx,
// ty) that of the origin.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

// Read off by sending the origin and two unit points through the transform, so scale and skew from
// parents are included.
Affine WorldMatrix(const Transform& t) {
    Vector2 o = t.TransformPoint(Vector3(0, 0, 0));
    Vector2 x = Vector2(t.TransformPoint(Vector3(1, 0, 0))) - o;
    Vector2 y = Vector2(t.TransformPoint(Vector3(0, 1, 0))) - o;
    return {x.x, x.y, y.x, y.y, o.x, o.y};
}

void TransformPose(const Transform& t, b2Vec2& position, float& radians) {
    Vector3 p = t.position();
    position.Set(p.x, p.y);
    // The turn of the world x axis, so that a door leaf turned about y keeps its 2D angle.
    Vector3 right = t.rotation() * Vector3::right();
    // An x axis pointing straight along z leaves nothing to measure in the plane, so the angle is
    // 0.
    radians =
        (std::fabs(right.x) < 1e-7f && std::fabs(right.y) < 1e-7f) ? 0.0f : std::atan2(right.y, right.x);
    Vector3 e = t.eulerAngles();
    if (std::fabs(Mathf::DeltaAngle(0, e.x)) < 1e-3f && std::fabs(Mathf::DeltaAngle(0, e.y)) < 1e-3f)
        radians = e.z * Mathf::Deg2Rad;
}

Transform* BodyRec::transform() const {
    if (rigidbody) return rigidbody->transform();
    return owner ? owner->transform() : nullptr;
}

Vector2 ShapeBuilder::AxisScale() const {
    // Lengths of the mapped unit axes, so rotation and mirroring do not count: scale (-2, 1) gives
    // (2, 1).
    return {std::sqrt(toBody_.a * toBody_.a + toBody_.b * toBody_.b),
            std::sqrt(toBody_.c * toBody_.c + toBody_.d * toBody_.d)};
}

namespace {
// Twice the signed area of the triangle; positive when o, a, b turn left.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

bool MakePolygon(std::span<const b2Vec2> points, float radius, b2PolygonShape& out) {
    // Weld near points, then the convex hull (monotone chain); Box2D would replace a shape it
    // cannot use with a unit box, so anything degenerate is refused here.
    // Fixed buffers: colliders that move with their body are reshaped every frame without allocating.
    constexpr size_t kMaxPoints = 2 * b2_maxPolygonVertices;
    if (points.size() > kMaxPoints) return false;
    b2Vec2 pts[kMaxPoints];
    size_t count = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (b2Vec2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        bool unique = true;
        // weld * weld * 4 equals b2_linearSlop squared, so a point nearer than the slop to a kept
        // one is dropped.
        for (size_t i = 0; i < count && unique; ++i) unique = b2DistanceSquared(p, pts[i]) >= weld * weld * 4;
        if (unique) pts[count++] = p;
    }
    if (count < 3) return false;
    std::sort(pts, pts + count, [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    b2Vec2 hull[2 * kMaxPoints];
    size_t k = 0;
    // Lower side from left to right. A point that makes no left turn is popped, which also removes
    // points in the middle of a straight edge.
    for (size_t i = 0; i < count; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Upper side on the way back; t stops the popping at the end of the lower side. It ends on the
    // first point again, hence n = k - 1: a square gives k = 5 and n = 4.
    for (size_t i = count - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    const size_t n = k > 1 ? k - 1 : k;
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    float area = 0;
    for (size_t i = 1; i + 1 < n; ++i) area += Cross(hull[0], hull[i], hull[i + 1]);
    if (area < 1e-7f) return false;
    // Box2D's own hull welds at linearSlop; make sure every edge survives it.
    for (size_t i = 0; i < n; ++i)
        if (b2DistanceSquared(hull[i], hull[(i + 1) % n]) <= b2_linearSlop * b2_linearSlop * 0.25f)
            return false;
    out.Set(hull, static_cast<int32>(n));
    out.m_radius = std::max(radius, b2_polygonRadius);
    return true;
}

void ShapeBuilder::Add(const b2Shape& shape) {
    // Box2D copies the shape into the fixture, so callers may pass one from the stack.
    if (!reshape_) {
        def_.shape = &shape;
        out_.push_back(body_->CreateFixture(&def_));
        return;
    }
    // A missing fixture or another shape type means that overwriting cannot work. Fixtures already
    // overwritten do not matter then, as SyncCollider falls back to a full rebuild.
    if (next_ >= out_.size()) {
        fits_ = false;
        return;
    }
    b2Shape* have = out_[next_++]->GetShape();
    if (have->GetType() != shape.GetType()) {
        fits_ = false;
        return;
    }
    switch (shape.GetType()) {
        case b2Shape::e_circle:
            *static_cast<b2CircleShape*>(have) = static_cast<const b2CircleShape&>(shape);
            break;
        case b2Shape::e_polygon:
            *static_cast<b2PolygonShape*>(have) = static_cast<const b2PolygonShape&>(shape);
            break;
        default:
            fits_ = false;  // a chain owns its vertices: rebuilt instead
    }
}

void ShapeBuilder::Polygon(std::span<const Vector2> bodyPoints, float radius) {
    b2Vec2 pts[b2_maxPolygonVertices * 2];
    if (bodyPoints.size() > std::size(pts)) return;
    for (size_t i = 0; i < bodyPoints.size(); ++i) pts[i] = ToB2(bodyPoints[i]);
    b2PolygonShape shape;
    if (MakePolygon({pts, bodyPoints.size()}, radius, shape)) Add(shape);
}

void ShapeBuilder::Circle(Vector2 bodyCenter, float radius) {
    // Written as a negated test so that a NaN radius is refused as well.
    if (!(radius > 1e-4f) || !std::isfinite(radius)) return;
    b2CircleShape shape;
    shape.m_p = ToB2(bodyCenter);
    shape.m_radius = radius;
    Add(shape);
}

void ShapeBuilder::Chain(std::span<const Vector2> bodyPoints, float radius) {
    if (reshape_) {
        fits_ = false;
        return;
    }
    std::vector<b2Vec2> pts;
    pts.reserve(bodyPoints.size());
    for (Vector2 p : bodyPoints) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        b2Vec2 v = ToB2(p);
        // Box2D asserts on vertices closer than linearSlop.
        if (!pts.empty() && b2DistanceSquared(v, pts.back()) <= b2_linearSlop * b2_linearSlop * 1.21f)
            continue;
        pts.push_back(v);
    }
    if (pts.size() < 2) return;
    // Box2D chains collide on one side only; a line collides on both, so it is two chains facing
    // away from each other, each keeping the smooth joints of a chain.
    for (int side = 0; side < 2; ++side) {
        b2ChainShape shape;
        // Neighbour points past the ends, by mirroring: a chain from (0, 0) to (1, 0) gets prev
        // (-1, 0) and next (2, 0), so the ends collide as if the line ran on.
        b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
        b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
        shape.CreateChain(pts.data(), static_cast<int32>(pts.size()), prev, next);
        shape.m_radius = std::max(radius, b2_polygonRadius);
        Add(shape);
        std::reverse(pts.begin(), pts.end());
    }
}

void ShapeBuilder::Box(Vector2 center, Vector2 halfSize, float radius) {
    // The hull step in MakePolygon restores the winding when a mirrored scale reverses these
    // corners.
    Vector2 corners[4] = {
        ToBody(center + Vector2(-halfSize.x, -halfSize.y)), ToBody(center + Vector2(halfSize.x, -halfSize.y)),
        ToBody(center + Vector2(halfSize.x, halfSize.y)), ToBody(center + Vector2(-halfSize.x, halfSize.y))};
    Polygon(corners, radius);
}

namespace {
// Area and centroid of the part of a convex polygon below y = surface (world space).
float ClipPolygonBelow(const b2Vec2* v, int n, float surface, b2Vec2& centroid) {
    b2Vec2 clipped[b2_maxPolygonVertices * 2 + 2];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        b2Vec2 p = v[i], q = v[(i + 1) % n];
        bool pin = p.y <= surface, qin = q.y <= surface;
        if (pin) clipped[m++] = p;
        // An edge crossing the surface adds the crossing point. One end is in and one out, so q.y
        // - p.y is not 0; from y = 0 to y = 2 with surface 1, t is 0.5.
        if (pin != qin) {
            float t = (surface - p.y) / (q.y - p.y);
            clipped[m++] = p + t * (q - p);
        }
    }
    if (m < 3) return 0;
    float area = 0;
    b2Vec2 c(0, 0);
    for (int i = 1; i + 1 < m; ++i) {
        float a = 0.5f * b2Cross(clipped[i] - clipped[0], clipped[i + 1] - clipped[0]);
        area += a;
        c += a * (1.0f / 3.0f) * (clipped[0] + clipped[i] + clipped[i + 1]);
    }
    if (std::fabs(area) < 1e-9f) return 0;
    centroid = (1.0f / area) * c;
    return std::fabs(area);
}
}  // namespace

float SubmergedArea(const Collider2D& collider, float surface, Vector2& centroid, float& totalArea) {
    auto& st = WorldImpl::StateOf(const_cast<Collider2D*>(&collider));
    float area = 0;
    b2Vec2 sum(0, 0);
    totalArea = 0;
    for (b2Fixture* f : st.fixtures) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        if (f->GetType() == b2Shape::e_polygon) {
            auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
            b2Vec2 v[b2_maxPolygonVertices];
            for (int i = 0; i < poly->m_count; ++i) v[i] = b2Mul(xf, poly->m_vertices[i]);
            b2Vec2 all;
            // A surface far above everything makes the same function return the full area.
            totalArea += ClipPolygonBelow(v, poly->m_count, 1e30f, all);
            b2Vec2 c;
            float a = ClipPolygonBelow(v, poly->m_count, surface, c);
            area += a;
            sum += a * c;
        } else if (f->GetType() == b2Shape::e_circle) {
            auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            b2Vec2 p = b2Mul(xf, circle->m_p);
            float r = circle->m_radius;
            totalArea += b2_pi * r * r;
            float h = surface - (p.y - r);  // depth of the bottom under the surface
            if (h <= 0) continue;
            if (h >= 2 * r) {
                area += b2_pi * r * r;
                sum += b2_pi * r * r * p;
                continue;
            }
            // Circular segment of height h below the chord.
            float dd = r - h;  // chord distance from the centre (positive: chord below centre)
            // With r = 1 and the surface through the centre, dd is 0, the area is acos(0) = 1.571
            // and the centroid lies 0.667 / 1.571 = 0.424 below the centre.
            float a = r * r * std::acos(dd / r) - dd * std::sqrt(std::max(0.0f, r * r - dd * dd));
            float cy = a > 1e-9f ? std::pow(std::max(0.0f, r * r - dd * dd), 1.5f) * (2.0f / 3.0f) / a : 0;
            area += a;
            sum += a * b2Vec2(p.x, p.y - cy);
        }
    }
    centroid = area > 0 ? FromB2((1.0f / area) * sum) : Vector2{};
    return area;
}

}  // namespace tw::detail
