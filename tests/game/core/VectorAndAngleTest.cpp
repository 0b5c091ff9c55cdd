/*
 * Checks the 2D angle, reflection and rotation helpers against cases that are easy to work out by
 * hand, with angles in degrees unless a call asks for radians.
 */
#include "game/core/VectorAndAngle.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(VectorAndAngle, AnglesReflectionsAndRotations) {
    EXPECT_NEAR(VectorAndAngle::Angle({0, 1}), 90, 1e-4);
    EXPECT_NEAR(VectorAndAngle::Angle(-1, 0), 180, 1e-4);
    EXPECT_NEAR(VectorAndAngle::AngleBetween({2, 3}, {2, 3}), 0, 1e-2);
    EXPECT_NEAR(VectorAndAngle::AngleBetween({1, 0}, {0, 1}), 90, 1e-4);
    EXPECT_EQ(VectorAndAngle::AngleBetween({0, 0}, {0, 1}), 0);  // a zero vector has no angle, not NaN
    // Only the part along the normal flips: (1, -1) - 2 * (-1) * (0, 1) = (1, 1).
    Vector2 r = VectorAndAngle::Reflect({1, -1}, {0, 1});
    EXPECT_NEAR(r.x, 1, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    Vector2 turned = VectorAndAngle::RotateBy({1, 0}, 90, false);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
    // The last argument selects radians, so pi is a half turn here.
    Vector2 radians = VectorAndAngle::RotateBy({1, 0}, 3.14159265f, true);
    EXPECT_NEAR(radians.x, -1, 1e-6);
    // A quarter turn counter-clockwise that keeps the length.
    EXPECT_EQ(VectorAndAngle::Orth({2, 3}), Vector2(-3, 2));
}

}  // namespace
}  // namespace tw
