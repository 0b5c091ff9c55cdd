/*
 * Checks how rigid bodies, colliders and transforms stay in agreement while code moves, resizes,
 * retypes or destroys them. The tests build a scene with the shared fixture's helpers, advance it
 * by physics steps of 0.02 s and compare the outcome with values worked out from free fall, slope
 * angles or collider sizes. Changes go both ways: a simulated body writes to its transform, and a
 * transform set by code is taken over by the body or static collider at a following step.
 * Tolerances of a few hundredths allow for Box2D's contact skin.
 */
#include <cmath>

#include "engine/physics/PhysicsMaterial2D.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace tw::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, BoxFallsOntoEdgeAndRests) {
    Ground(0);
    GameObject* box = Make("Box", {1, 3});
    Body(box);
    Box(box, {1, 1});
    // Falling 2.5 units takes about 0.71 s. The rest of the two seconds lets the box settle and
    // stay still long enough for Box2D to put it to sleep.
    Seconds(2);
    Vector3 p = box->transform()->position();
    // Resting on the line, within Box2D's skin of a couple of centimetres.
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, box->transform()->eulerAngles().z), 0, 0.1f);
    EXPECT_FALSE(box->GetComponent<Rigidbody2D>()->IsAwake());  // settled bodies sleep
}

TEST_F(BodyTest, TransformMovedByCodeMovesBodyAndKeepsVelocity) {
    GameObject* go = Make("Ball", {0, 0});
    auto* rb = Body(go);
    Circle(go, 0.5f);
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    Steps(1);
    go->transform()->SetPosition({10, 5});
    Steps(1);
    // The new position is taken over before the step moves the body: 10 plus 1 unit per second for
    // 0.02 s gives 10.02. Gravity is off, so y stays at 5.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, RiderParentedToCodeMovedKinematicBarStaysOnIt) {
    GameObject* bar = Make("Bar", {0, 0});
    Body(bar, RigidbodyType2D::Kinematic);
    Box(bar, {4, 0.2f});
    GameObject* rider = GameObject::Create("Rider", bar->transform());
    // Half the bar's thickness (0.1) plus half the rider's height (0.25) is 0.35, so the rider
    // starts 0.01 above the surface.
    rider->transform()->SetLocalPosition({0, 0.36f, 0});
    Body(rider);
    Box(rider, {0.5f, 0.5f});
    Seconds(0.5f);
    float x = 0;
    for (int i = 0; i < 120; ++i) {  // 6 units to the right and half a unit up, moved by code each frame
        x += 0.05f;
        bar->transform()->SetPosition({x, x / 12});
        Steps(1);
    }
    // The local position is what tells whether the rider was carried: left behind by the bar, it
    // would drift towards x -6 here.
    Vector3 local = rider->transform()->localPosition();
    EXPECT_NEAR(local.x, 0, 0.1f);
    EXPECT_NEAR(local.y, 0.36f, 0.04f);
    EXPECT_NEAR(rider->transform()->position().x, 6.0f, 0.1f);
}

TEST_F(BodyTest, FrictionZeroSlidesAndOneHolds) {
    struct Case {
        float friction;
        bool slides;
    };
    for (Case c : {Case{0.0f, true}, Case{1.0f, false}}) {
        Clear();
        GameObject* slope = Make("Slope", {0, 0}, 30);
        Box(slope, {20, 1})->SetSharedMaterial(PhysicsMaterial2D::Create("Rough", 1));
        // On top of the slope's surface, half a unit along its normal.
        Vector2 n{-0.5f, 0.8660254f};
        // The offset along the normal is half the slope's thickness plus half the box, 0.5 + 0.5,
        // with 0.01 to spare so that the two don't start overlapped.
        GameObject* box = Make("Box", n * 1.01f, 30);
        auto* rb = Body(box);
        Box(box, {1, 1});
        // The box's collider is given no material, so the body's decides. On a 30° slope the grip
        // must exceed tan 30° = 0.577 to hold, which 1 against 1 does and 0 does not.
        rb->SetSharedMaterial(PhysicsMaterial2D::Create("Ms", c.friction));
        Steps(100);
        float moved = (rb->position() - n * 1.01f).magnitude();
        if (c.slides) {
            // Without friction the box gains about 4.9 units per second each second, some 9.8
            // units in the 100 steps, so 2 is passed with ease.
            EXPECT_GT(moved, 2.0f) << "friction " << c.friction;
        } else {
            EXPECT_LT(moved, 0.05f) << "friction " << c.friction;
        }
    }
}

TEST_F(BodyTest, SwappingTheBodyMaterialActsOnTouchingContacts) {
    GameObject* slope = Make("Slope", {0, 0}, 30);
    Box(slope, {20, 1})->SetSharedMaterial(PhysicsMaterial2D::Create("Rough", 1));
    Vector2 n{-0.5f, 0.8660254f};
    GameObject* box = Make("Box", n * 1.01f, 30);
    auto* rb = Body(box);
    Box(box, {1, 1});
    rb->SetFreezeRotation(true);  // as the hero's; a box would tumble when its grip comes back
    auto ms0 = PhysicsMaterial2D::Create("Ms0", 0);
    auto ms1 = PhysicsMaterial2D::Create("Ms1", 1);
    rb->SetSharedMaterial(ms1);
    Seconds(1);
    Vector2 held = rb->position();
    EXPECT_LT((held - n * 1.01f).magnitude(), 0.05f);
    rb->SetSharedMaterial(ms0);  // the hero does this when it starts walking
    Seconds(1);
    // The box had been at rest for a second, so the swap must reach a contact that already exists
    // and set a resting body moving.
    EXPECT_GT((rb->position() - held).magnitude(), 1.0f);
    // Changing a shared material reaches every body that uses it.
    rb->SetSharedMaterial(ms1);
    // Full grip slows it by about 9.81 × (0.866 - 0.5) = 3.6 units per second each second, so
    // stopping from 4.9 takes around 1.4 s.
    Seconds(2);  // it was sliding at about 5 units per second
    Vector2 stopped = rb->position();
    Seconds(0.5f);
    EXPECT_LT((rb->position() - stopped).magnitude(), 0.05f);
    // This time the material itself changes and not the body's reference to it, and the contact
    // still has to lose its grip.
    ms1->SetFriction(0);
    Seconds(1);
    EXPECT_GT((rb->position() - stopped).magnitude(), 1.0f);
}

TEST_F(BodyTest, NegativeScaleMirrorsAnOffsetCollider) {
    struct Case {
        Vector3 scale;
        bool withBody;
        Vector2 centre;
        Vector2 size;
    };
    // The expected centre is the offset times the scale, sign included: offset 2 at scale -1 gives
    // -2 and at scale 2 gives 4. Size takes the scale without its sign, so a mirrored box keeps
    // width 1.
    for (Case c : {Case{{1, 1, 1}, false, {2, 0}, {1, 1}}, Case{{-1, 1, 1}, false, {-2, 0}, {1, 1}},
                   Case{{-1, 1, 1}, true, {-2, 0}, {1, 1}}, Case{{2, 1, 1}, true, {4, 0}, {2, 1}},
                   Case{{-1, -1, 1}, false, {-2, -1}, {1, 1}}}) {
        Clear();
        GameObject* go = Make("Thing", {0, 0});
        go->transform()->SetLocalScale(c.scale);
        if (c.withBody) Body(go, RigidbodyType2D::Kinematic);
        auto* box = Box(go, {1, 1});
        box->SetOffset({2, c.scale.y < 0 ? 1.0f : 0.0f});
        Rect b = box->bounds();
        EXPECT_NEAR(b.center().x, c.centre.x, 0.02f);
        EXPECT_NEAR(b.center().y, c.centre.y, 0.02f);
        EXPECT_NEAR(b.width, c.size.x, 0.05f);
        EXPECT_TRUE(box->OverlapPoint(c.centre));
        // The point opposite must be free, which rules out a collider left behind on the
        // unmirrored side.
        EXPECT_FALSE(box->OverlapPoint(-c.centre));
    }
}

TEST_F(BodyTest, TurningToFaceLeftAtRunTimeMirrorsTheColliders) {
    GameObject* hero = Make("Hero", {0, 0});
    Body(hero, RigidbodyType2D::Kinematic);
    auto* box = Box(hero, {1, 1});
    box->SetOffset({1, 0});
    EXPECT_NEAR(box->bounds().center().x, 1, 0.02f);
    hero->transform()->SetLocalScale({-1, 1, 1});
    // Here the scale changes after the shapes exist, and one step is enough for them to be rebuilt
    // on the other side.
    Steps(1);
    EXPECT_NEAR(box->bounds().center().x, -1, 0.02f);
}

TEST_F(BodyTest, CapsuleResizedAtRunTimeReshapesOnlyItself) {
    Ground(0);
    GameObject* hero = Make("Hero", {0, 1});
    auto* rb = Body(hero);
    rb->SetFreezeRotation(true);
    auto* capsule = hero->AddComponent<CapsuleCollider2D>();
    // The lower end is the offset minus half the height, 0.5 - 0.5 = 0, so the feet are at the
    // object's pivot.
    capsule->SetShape({0, 0.5f}, {0.5f, 1.0f});
    auto* other = Box(hero, {0.2f, 0.2f});
    other->SetOffset({0, 0.5f});
    int otherShapes = other->shapeCount();
    Seconds(1);
    EXPECT_NEAR(capsule->bounds().yMin(), 0, 0.03f);
    EXPECT_NEAR(capsule->bounds().height, 1.0f, 0.03f);
    capsule->SetShape({0, 1.0f}, {0.6f, 2.0f});  // feet now one unit below the pivot... of a taller body
    // The bounds are read with no step after the resize, so the new shape has to be in place when
    // SetShape returns.
    EXPECT_NEAR(capsule->bounds().height, 2.0f, 0.03f);
    EXPECT_NEAR(capsule->bounds().width, 0.6f, 0.03f);
    EXPECT_EQ(other->shapeCount(), otherShapes);
    Seconds(1);
    EXPECT_NEAR(capsule->bounds().yMin(), 0, 0.03f);
    // The taller capsule's lower end is 1.0 - 2.0 / 2 = 0, still at the pivot, so growing neither
    // lifts the hero nor sinks it into the ground.
    EXPECT_NEAR(hero->transform()->position().y, 0, 0.05f);
    // Horizontal capsule: wider than tall.
    capsule->SetDirection(CapsuleDirection2D::Horizontal);
    capsule->SetSize({2, 0.5f});
    EXPECT_NEAR(capsule->bounds().width, 2.0f, 0.03f);
    EXPECT_NEAR(capsule->bounds().height, 0.5f, 0.03f);
}

TEST_F(BodyTest, BodyTypeSwitchesAtRunTime) {
    Ground(0);
    GameObject* go = Make("Hero", {0, 3});
    auto* rb = Body(go);
    Box(go, {1, 1});
    Seconds(0.3f);
    float y = rb->position().y;
    EXPECT_LT(y, 3.0f);
    rb->SetBodyType(RigidbodyType2D::Kinematic);  // a locked hero hangs where it is
    // A kinematic body ignores gravity but keeps moving at its velocity, so the speed gained in
    // the fall has to be cleared for it to hang still.
    rb->SetVelocity({});
    Seconds(0.5f);
    EXPECT_NEAR(rb->position().y, y, 1e-4f);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    // It fell about 0.44 in the first 0.3 s. The remaining 2.06 or so down to rest takes around
    // 0.65 s.
    Seconds(1.5f);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    struct Case {
        RigidbodyConstraints2D constraints;
        bool xMoves, yMoves;
    };
    for (Case c : {Case{RigidbodyConstraints2D::None, true, true},
                   Case{RigidbodyConstraints2D::FreezePositionX, false, true},
                   Case{RigidbodyConstraints2D::FreezePositionY, true, false},
                   Case{RigidbodyConstraints2D::FreezePosition, false, false}}) {
        Clear();
        GameObject* go = Make("Box", {0, 0});
        auto* rb = Body(go);
        Box(go, {1, 1});
        rb->SetConstraints(c.constraints);
        rb->SetVelocity({2, 0});
        // Half a second moves a free axis well past the 0.2 threshold: x by 2 × 0.5 = 1 and y by a
        // fall of about 1.2.
        Steps(25);
        Vector2 p = rb->position();
        EXPECT_EQ(std::fabs(p.x) > 0.2f, c.xMoves) << static_cast<int>(c.constraints);
        EXPECT_EQ(std::fabs(p.y) > 0.2f, c.yMoves) << static_cast<int>(c.constraints);
    }
}

TEST_F(BodyTest, MassIsTheBodysOwnUnlessAutomatic) {
    GameObject* go = Make("Box", {0, 0});
    auto* rb = Body(go);
    Box(go, {2, 2});
    // The 2 by 2 collider does not enter into it: without automatic mass the body weighs 1
    // whatever its shapes.
    EXPECT_NEAR(rb->mass(), 1.0f, 1e-5f);
    rb->SetMass(3);
    EXPECT_NEAR(rb->mass(), 3.0f, 1e-5f);
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 4.0f, 0.1f);  // area 4 at density 1
    rb->SetGravityScale(0);
    rb->SetUseAutoMass(false);
    rb->AddForce({1, 0}, ForceMode2D::Impulse);
    // The mass of 3 set earlier is back once automatic mass is off. Had the 4 stayed in force, the
    // impulse would give 0.25. The velocity changes at once, with no step needed.
    EXPECT_NEAR(rb->velocity().x, 1.0f / 3.0f, 1e-4f);
}

TEST_F(BodyTest, MovePositionPushesAndLeavesNoVelocity) {
    GameObject* bar = Make("Bar", {0, 0});
    auto* rb = Body(bar, RigidbodyType2D::Kinematic);
    Box(bar, {1, 1});
    rb->MovePosition({1, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
    // Covering 1 unit in a 0.02 s step amounts to 50 units per second; if that speed were kept,
    // the bar would travel on at the next step.
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(bar->transform()->position().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, CollidersRehomeWhenTheirBodyComesAndGoes) {
    GameObject* root = Make("Root", {0, 2});
    GameObject* child = GameObject::Create("Child", root->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* box = Box(child, {0.5f, 0.5f});
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = Body(root);
    // Adding a body to the parent takes over a collider that was already there on the child, with
    // no step in between.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
    Seconds(0.5f);
    EXPECT_LT(box->bounds().center().y, 1.5f);  // falls with its body
    Object::Destroy(rb);
    // The removal is checked after a step, which gives the destroyed body time to let go of its
    // collider.
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    float y = box->bounds().center().y;
    Seconds(0.5f);
    EXPECT_NEAR(box->bounds().center().y, y, 1e-4f);  // static again
}

TEST_F(BodyTest, StaticColliderFollowsItsTransformAndWakesWhatRestsOnIt) {
    GameObject* shelf = Make("Shelf", {0, 0});
    Box(shelf, {2, 0.2f});
    GameObject* box = Make("Box", {0, 0.36f});
    auto* rb = Body(box);
    Box(box, {0.5f, 0.5f});
    Seconds(2);
    // The box has to be asleep for the next part to mean something: a sleeping body is not
    // simulated, so it would hang in the air unless the shelf's move wakes it.
    ASSERT_FALSE(rb->IsAwake());
    shelf->transform()->SetPosition({5, 0});  // pulled away by code: the box must notice and fall
    Seconds(1);
    EXPECT_LT(rb->position().y, -2.0f);
    EXPECT_NEAR(shelf->GetComponent<Collider2D>()->bounds().center().x, 5, 0.01f);
}

}  // namespace
}  // namespace tw::test
