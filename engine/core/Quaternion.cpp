/*
 * Builds rotations from axis angles and Euler angles, converts them back, and rotates vectors.
 * Products apply their right-hand factor first, and both Euler conversions must keep the same y *
 * x * z order to remain inverses.
 */
#include "engine/core/Quaternion.h"

namespace tw {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    // The axis may have any usable length; normalizing keeps the result a unit quaternion.
    Vector3 n = axis.normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // Rotation = Ry * Rx * Rz (z applied first).
    if (d.x == 0 && d.y == 0) return AngleAxis(d.z, {0, 0, 1});
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 Quaternion::eulerAngles() const {
    // A pure z turn is read directly: for 90 degrees, z and w are the sine and cosine of 45, and
    // doubling restores 90.
    if (x == 0 && y == 0) return {0, 0, Mathf::Repeat360(2.0f * std::atan2(z, w) * Mathf::Rad2Deg)};
    // Inverse of Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // With x near +90 or -90 degrees, y and z turn about the same line and cannot be separated, so
    // y takes the whole turn and z is set to 0.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(Mathf::PI / 2, sinX);
        ey = 2.0f * std::atan2(y, w);
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    return {Mathf::Repeat360(ex * Mathf::Rad2Deg), Mathf::Repeat360(ey * Mathf::Rad2Deg),
            Mathf::Repeat360(ez * Mathf::Rad2Deg)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = q v q*, expanded.
    Vector3 u{x, y, z};
    // With u as the vector part, t is 2(u × v) and c is u × t. This short form holds only for a
    // unit quaternion.
    Vector3 t = Vector3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x} * 2.0f;
    Vector3 c{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
    return v + t * w + c;
}

}  // namespace tw
