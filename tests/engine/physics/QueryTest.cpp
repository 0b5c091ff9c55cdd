/*
 * Checks the scene queries of Physics2D (rays, lines, overlaps and casts) and the point and bounds
 * queries of a single collider. Each test lays out a few colliders at round coordinates, so the
 * expected distances, points and normals follow from simple geometry. Two static switches of
 * Physics2D change what queries report; tests that turn one off set it back, as it is not part of
 * the scene.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

namespace tw::test {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, OverlapBoxGivesTheSurfaceNormalUnderIt) {
    struct Case {
        float slope;     // degrees
        float boxAngle;  // the hero leans or not
    };
    for (Case c : {Case{0, 0}, Case{30, 30}, Case{30, 0}, Case{-30, -30}, Case{-30, 10}}) {
        // Without this the slopes of earlier cases would stay and be hit as well.
        Clear();
        GameObject* ground = Make("Slope", {0, 0}, c.slope);
        auto* box = Box(ground, {20, 1});
        float r = c.slope * Mathf::Deg2Rad;
        // Straight up turned by the slope: 30 degrees gives (-0.5, 0.866).
        Vector2 n{-std::sin(r), std::cos(r)};
        // Half the box's thickness along the normal reaches the top face, then 1.5 goes along it.
        // On level ground that is (1.5, 0.5).
        Vector2 foot = n * 0.5f + Vector2(n.y, -n.x) * 1.5f;  // on the top face, off the centre
        // The query box is centred on the surface, so half of it is sunk in. Its half diagonal is
        // about 0.31, so the lift by 0.5 further down clears the slope at any lean.
        RaycastHit2D hit = Physics2D::OverlapBox(foot, {0.3f, 0.55f}, c.boxAngle);
        ASSERT_TRUE(hit) << c.slope;
        EXPECT_EQ(hit.collider, box);
        EXPECT_NEAR(hit.normal.x, n.x, 1e-3f) << c.slope << " " << c.boxAngle;
        EXPECT_NEAR(hit.normal.y, n.y, 1e-3f) << c.slope << " " << c.boxAngle;
        // Only the offset along the normal counts; the point may lie anywhere along the face.
        EXPECT_NEAR(Vector2::Dot(hit.point - foot, n), 0, 0.02f);
        // Lifted clear of the surface it finds nothing.
        EXPECT_FALSE(Physics2D::OverlapBox(foot + n * 0.5f, {0.3f, 0.55f}, c.boxAngle));
    }
}

TEST_F(QueryTest, RaycastFromInsideReportsThatColliderFirst) {
    GameObject* a = Make("A", {0, 0});
    Box(a, {1, 1});
    // C is made before the nearer B, so the hits must be ordered by distance and not by creation.
    GameObject* c = Make("C", {6, 0});
    Box(c, {1, 1});
    GameObject* b = Make("B", {3, 0});
    Circle(b, 0.5f);
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), a);
    // The ray starts inside A, so that hit lies at the start itself.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider->gameObject(), b);
    EXPECT_NEAR(hits[1].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.x, -1, 1e-3f);
    EXPECT_EQ(hits[2].collider->gameObject(), c);
    EXPECT_NEAR(hits[2].distance, 5.5f, 0.02f);
    // The box's near face is at 6 - 0.5 = 5.5, and 5.5 of a ray of length 10 is 0.55.
    EXPECT_NEAR(hits[2].fraction, 0.55f, 0.01f);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject(), a);
    // Starting outside: the nearest one.
    RaycastHit2D from = Physics2D::Raycast({1.5f, 0}, {1, 0}, 10);
    EXPECT_EQ(from.collider->gameObject(), b);
    EXPECT_NEAR(from.point.x, 2.5f, 1e-3f);
    // Now A, which contains the start, is left out, and B and C remain.
    Physics2D::queriesStartInColliders = false;
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10).size(), 2u);
    Physics2D::queriesStartInColliders = true;
    // B's near edge is at x 2.5, so a line ending at 2.4 falls short and one ending at 2.6 hits.
    EXPECT_FALSE(Physics2D::Linecast({1.5f, 0}, {2.4f, 0}));
    EXPECT_EQ(Physics2D::Linecast({1.5f, 0}, {2.6f, 0}).collider->gameObject(), b);
}

TEST_F(QueryTest, MasksAndTriggersFilterEveryQuery) {
    Layers::SetName(9, "Hazard");
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {1, 1}, true);
    // The layer changes after the collider has been added, and the masks below must still see the
    // new one.
    zone->SetLayer(9);
    GameObject* wall = Make("Wall", {0, 2});
    Box(wall, {1, 1});
    struct Case {
        uint32_t mask;
        bool hitTriggers;
        const char* first;  // what a ray up from below hits first, "" for nothing
        int overlaps;       // colliders in a tall box over both
    };
    // Mask 1u is layer 0, where the wall stays. With mask 1u << 9 and triggers off nothing is
    // left: the wall fails the mask and the zone is a trigger.
    for (Case c : {Case{Physics2D::AllLayers, true, "Zone", 2}, Case{Physics2D::AllLayers, false, "Wall", 1},
                   Case{1u << 9, true, "Zone", 1}, Case{1u << 9, false, "", 0}, Case{1u, true, "Wall", 1}}) {
        Physics2D::queriesHitTriggers = c.hitTriggers;
        RaycastHit2D hit = Physics2D::Raycast({0, -2}, {0, 1}, 10, c.mask);
        EXPECT_EQ(hit ? hit.collider->gameObject()->name() : std::string(), c.first)
            << c.mask << c.hitTriggers;
        // The box spans y -1 to 3, so it reaches both the zone and the wall.
        EXPECT_EQ(static_cast<int>(Physics2D::OverlapBoxAll({0, 1}, {0.5f, 4}, 0, c.mask).size()),
                  c.overlaps);
        EXPECT_EQ(static_cast<int>(Physics2D::OverlapPointAll({0, 0}, c.mask).size() +
                                   Physics2D::OverlapPointAll({0, 2}, c.mask).size()),
                  c.overlaps);
        // The circle spans y -0.2 to 2.2, past the zone's top at 0.5 and the wall's bottom at 1.5.
        EXPECT_EQ(static_cast<int>(Physics2D::OverlapCircleAll({0, 1}, 1.2f, c.mask).size()), c.overlaps);
        EXPECT_EQ(
            static_cast<int>(Physics2D::BoxCastAll({0, -2}, {0.2f, 0.2f}, 0, {0, 1}, 10, c.mask).size()),
            c.overlaps);
    }
    Physics2D::queriesHitTriggers = true;
}

TEST_F(QueryTest, BoxAndCircleCastsStopAtTheFirstSurface) {
    Ground(0);
    // The box's underside starts at 2 - 0.25 = 1.75 above the ground. That is the distance, and
    // the centre stops at 0.25; a cast of length 1 ends too early.
    RaycastHit2D hit = Physics2D::BoxCast({0, 2}, {1, 0.5f}, 0, {0, -1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 1.75f, 0.03f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_NEAR(hit.centroid.y, 0.25f, 0.03f);
    EXPECT_FALSE(Physics2D::BoxCast({0, 2}, {1, 0.5f}, 0, {0, -1}, 1));
    // Distance 0: only what the box already overlaps.
    EXPECT_FALSE(Physics2D::BoxCast({0, 2}, {1, 0.5f}, 0, {0, -1}, 0));
    // Turned by 45 degrees the box reaches about 0.53 below its centre at y 0.1, so it already
    // crosses the ground.
    RaycastHit2D touching = Physics2D::BoxCast({0, 0.1f}, {1, 0.5f}, 45, {1, 0}, 0);
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching.distance, 0);
    RaycastHit2D circle = Physics2D::CircleCast({3, 3}, 0.5f, {0, -1});
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle.distance, 2.5f, 0.03f);
}

TEST_F(QueryTest, ColliderQueriesOfItsOwn) {
    GameObject* a = Make("A", {0, 0});
    auto* box = Box(a, {2, 1});
    EXPECT_TRUE(box->OverlapPoint({0.9f, 0.4f}));
    EXPECT_FALSE(box->OverlapPoint({1.1f, 0}));
    Rect b = box->bounds();
    EXPECT_NEAR(b.width, 2, 0.03f);
    EXPECT_NEAR(b.height, 1, 0.03f);
    // A disabled collider has empty bounds and is no longer found by queries.
    box->SetEnabled(false);
    EXPECT_EQ(box->bounds().width, 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

}  // namespace
}  // namespace tw::test
