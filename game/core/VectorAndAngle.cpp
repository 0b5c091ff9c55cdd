/*
 * Stateless 2D vector arithmetic, with constant factors converting between degrees and radians.
 */
#include "game/core/VectorAndAngle.h"

#include <cmath>

namespace tw {

float VectorAndAngle::Angle(float x, float y) { return std::atan2(y, x) * 57.29578f; }

float VectorAndAngle::AngleBetween(Vector2 a, Vector2 b) {
    float lengths = a.magnitude() * b.magnitude();
    if (lengths <= 0) return 0;  // no direction to measure from
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then give
    // NaN.
    return std::acos(Mathf::Clamp(Vector2::Dot(a, b) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

// The normal must have length 1: (1, -1) on normal (0, 1) gives (1, 1).
Vector2 VectorAndAngle::Reflect(Vector2 v, Vector2 normal) { return v - normal * (2.0f * Vector2::Dot(v, normal)); }

void VectorAndAngle::Reflect(Vector2& v, Vector2 normal, bool) { v = Reflect(v, normal); }

Vector2 VectorAndAngle::RotateBy(Vector2 v, float a, bool bUseRadians) {
    if (!bUseRadians) a *= 0.017453292f;
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace tw
