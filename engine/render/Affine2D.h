#pragma once
#include "engine/core/Math.h"

namespace tw {

// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
//
// Drawing happens in pixels with y pointing down, and every primitive is given in a local space that
// is also y-down (like an SVG or a texture: a sprite's top edge has the smaller y). To draw an object
// of the y-up world, use TRS(pixel position, world rotation, world scale × pixels per unit): TRS turns
// counter-clockwise on screen, exactly like a positive world rotation, so a world pose carries over
// without any flips. A negative x scale mirrors the drawing about its pivot.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise on screen, degrees.
    static Affine2D Rotation(float degrees);
    // Scale, then rotate (counter-clockwise on screen, degrees), then move to position (pixels).
    static Affine2D TRS(Vector2 position, float degrees, Vector2 scale);

    // This map applied after o: (A * B)(p) == A(B(p)).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A direction: the linear part only.
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // How many pixels one local unit spans along the local x and y axes.
    Vector2 AxisScale() const;
    // The inverse map; the identity when this one is degenerate.
    Affine2D Inverse() const;

    bool operator==(const Affine2D&) const = default;
};

}  // namespace tw
