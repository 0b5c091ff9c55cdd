#pragma once
#include "engine/core/Math.h"

namespace tw {

// Angle, reflection and rotation of 2D vectors (the laser turns its beam with these).
class VectorAndAngle {
public:
    static float Angle(Vector2 v) { return Angle(v.x, v.y); }
    static float Angle(float x, float y);  // atan2(y, x) in degrees
    static float AngleBetween(Vector2 a, Vector2 b);  // degrees, 0…180
    static Vector2 Reflect(Vector2 v, Vector2 normal);
    static void Reflect(Vector2& v, Vector2 normal, bool inPlace);  // changes v
    // Counter-clockwise by a, in degrees unless bUseRadians.
    static Vector2 RotateBy(Vector2 v, float a, bool bUseRadians = false);
    static Vector2 Orth(Vector2 v) { return {-v.y, v.x}; }
};

}  // namespace tw
