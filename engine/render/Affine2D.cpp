/*
 * Builds rotations and poses for y-down drawing, and inverts maps.
 */
#include "engine/render/Affine2D.h"

namespace tw {

Affine2D Affine2D::Rotation(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // y points down, so the local x axis turning towards screen-up is counter-clockwise.
    return {cs, -sn, sn, cs, 0, 0};
}

Affine2D Affine2D::TRS(Vector2 position, float degrees, Vector2 scale) {
    Affine2D m = Rotation(degrees) * Scale(scale);
    m.tx = position.x;
    m.ty = position.y;
    return m;
}

Vector2 Affine2D::AxisScale() const {
    return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)};
}

Affine2D Affine2D::Inverse() const {
    const float det = Determinant();
    // Too flat to invert; dividing would give huge or infinite entries.
    if (std::fabs(det) < 1e-12f) return Identity();
    const float id = 1.0f / det;
    Affine2D inv{d * id, -b * id, -c * id, a * id, 0, 0};
    // Undoes the move after the linear part: scale 2 with tx 10 gives tx -5.
    const Vector2 t = inv.ApplyVector({tx, ty});
    inv.tx = -t.x;
    inv.ty = -t.y;
    return inv;
}

}  // namespace tw
