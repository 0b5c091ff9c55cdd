/*
 * Runs joints and effectors in a live physics scene and checks where the bodies end up. Each test
 * builds objects with the fixture's helpers, adds a joint or effector and sets it up, then steps
 * the engine and reads positions, angles or velocities back. Many results are compared with a
 * tolerance, since the motion is simulated in fixed steps.
 */
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace tw::test {
namespace {

using JointEffectorTest = PhysicsTest;

TEST_F(JointEffectorTest, DistanceJointHoldsAndLetsGoWhenDisabled) {
    GameObject* weight = Make("Weight", {1, 3});
    Body(weight);
    Circle(weight, 0.2f);
    auto* joint = weight->AddComponent<DistanceJoint2D>();
    joint->SetConnectedAnchor({0, 5});  // no connected body: a point in the world
    ASSERT_TRUE(joint->isBuilt());
    // The length comes from where the weight hangs when the anchor is set: from (1, 3) to (0, 5)
    // is sqrt(1 + 4), about 2.236.
    float length = joint->distance();
    EXPECT_NEAR(length, std::sqrt(5.0f), 1e-3f);
    Seconds(2);
    Vector2 p = weight->transform()->position();
    EXPECT_NEAR((p - Vector2(0, 5)).magnitude(), length, 0.03f);  // swings, never drops
    // The weight swings at y 3 or a little lower, and one second of free fall is about 4.9 units,
    // so once released it must end below 0.
    joint->SetEnabled(false);
    Seconds(1);
    EXPECT_LT(weight->transform()->position().y, 0);
}

TEST_F(JointEffectorTest, RopeJointOnlyLimitsTheFarDistance) {
    GameObject* top = Make("Top", {0, 5});
    Body(top, RigidbodyType2D::Static);
    GameObject* weight = Make("Weight", {0, 4});
    Body(weight);
    Circle(weight, 0.2f);
    auto* rope = weight->AddComponent<DistanceJoint2D>();
    rope->SetMaxDistanceOnly(true);
    rope->SetConnectedBody(top->GetComponent<Rigidbody2D>());
    // The top is at y 5, so the weight falls from 4 and the rope stops it at 5 - 3 = 2.
    rope->SetDistance(3);
    Seconds(2);
    EXPECT_NEAR(weight->transform()->position().y, 2, 0.05f);
    weight->GetComponent<Rigidbody2D>()->SetPosition({0, 4.5f});  // slack: free inside the length
    Steps(1);
    // At 0.5 from the top the rope must not act. The upper bound shows that gravity moves the
    // weight, the lower one that it is not pulled out to the full length at y 2.
    EXPECT_LT(weight->transform()->position().y, 4.5f);
    EXPECT_GT(weight->transform()->position().y, 4.3f);
}

TEST_F(JointEffectorTest, HingeTurnsAboutItsAnchorWithinLimits) {
    GameObject* plank = Make("Plank", {1, 0});
    Body(plank);
    Box(plank, {2, 0.2f});
    auto* hinge = plank->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-1, 0});  // the plank's left end, pinned to the world
    hinge->SetLimits({-45, 45});
    hinge->SetUseLimits(true);
    Seconds(2);
    // Gravity turns the plank clockwise about its left end, the negative direction, so it comes to
    // rest on the lower limit.
    EXPECT_NEAR(hinge->jointAngle(), -45, 2);
    Vector2 end = plank->transform()->TransformPoint(Vector3(-1, 0, 0));
    EXPECT_NEAR(end.x, 0, 0.02f);
    EXPECT_NEAR(end.y, 0, 0.02f);
}

TEST_F(JointEffectorTest, JointBreaksPastItsBreakForce) {
    GameObject* weight = Make("Weight", {0, 3});
    auto* rb = Body(weight);
    rb->SetMass(10);
    Circle(weight, 0.2f);
    auto* joint = weight->AddComponent<DistanceJoint2D>();
    joint->SetConnectedAnchor({0, 5});
    joint->SetBreakForce(50);  // less than the weight's 98 N
    // Breaking destroys the joint, so only the Ref can be asked about it afterwards; the raw
    // pointer is of no use past the steps.
    Ref<DistanceJoint2D> handle(joint);
    Steps(3);
    EXPECT_FALSE(handle);
    Seconds(1);
    EXPECT_LT(weight->transform()->position().y, 0);
}

TEST_F(JointEffectorTest, PointEffectorPushesBodiesAway) {
    GameObject* blast = Make("Blast", {0, 0});
    auto* area = Circle(blast, 3, true);
    area->SetUsedByEffector(true);
    auto* effector = blast->AddComponent<PointEffector2D>();
    effector->forceMagnitude = 20;
    GameObject* near = Make("Near", {1, 0.0f});
    auto* rb = Body(near);
    // Without gravity the effector alone moves the body, so on the x axis its y must stay 0.
    rb->SetGravityScale(0);
    Circle(near, 0.2f);
    GameObject* far = Make("Far", {-5, 0});
    auto* rbFar = Body(far);
    rbFar->SetGravityScale(0);
    Circle(far, 0.2f);
    Seconds(0.5f);
    EXPECT_GT(rb->position().x, 2.0f);
    EXPECT_NEAR(rb->position().y, 0, 1e-3f);
    EXPECT_EQ(rbFar->position().x, -5);  // outside the area
    effector->forceMagnitude = -20;      // negative pulls in
    // Speed left over from the push would carry the body outwards and hide the pull.
    rb->SetVelocity({});
    rb->SetPosition({2, 0});
    Vector2 before = rb->position();
    Steps(5);
    EXPECT_LT(rb->position().x, before.x);
}

TEST_F(JointEffectorTest, AreaAndBuoyancyEffectors) {
    GameObject* fan = Make("Fan", {0, 0});
    Box(fan, {4, 4}, true);
    auto* wind = fan->AddComponent<AreaEffector2D>();
    // 90 degrees is straight up; the net force is 30 - 9.8, about 20 upwards.
    wind->forceAngle = 90;
    wind->forceMagnitude = 30;  // stronger than gravity on 1 kg
    GameObject* leaf = Make("Leaf", {0, 0});
    auto* rb = Body(leaf);
    Box(leaf, {0.2f, 0.2f});
    Seconds(0.3f);
    EXPECT_GT(rb->velocity().y, 1.0f);

    // The fan's area also covers the cork's place, so it has to go first.
    Clear();
    GameObject* pool = Make("Water", {0, -2});
    Box(pool, {10, 4}, true);
    auto* water = pool->AddComponent<BuoyancyEffector2D>();
    water->surfaceLevel = 2;  // the top of the box, at world y 0
    water->density = 2;
    // The cork starts in the air and plunges in; drag wears the bobbing down within the six
    // seconds.
    water->linearDrag = 4;
    GameObject* cork = Make("Cork", {0, 1});
    auto* body = Body(cork);
    Box(cork, {1, 1});
    Seconds(6);
    // 1 kg on water of density 2 floats with half a square unit under the surface.
    EXPECT_NEAR(cork->transform()->position().y, 0.0f, 0.08f);
    EXPECT_LT(std::fabs(body->velocity().y), 0.2f);
}

}  // namespace
}  // namespace tw::test
