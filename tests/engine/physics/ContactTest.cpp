/*
 * Checks which trigger and collision callbacks objects receive, how often and in what order.
 * ContactLog components write entries such as Zone.TriggerEnter(Ball) into one static journal,
 * which the tests count, search or compare after stepping the physics. The scenes cover pairs that
 * need special care: kinematic bodies against static triggers, colliders disabled, reshaped or
 * destroyed while touching, and bodies that are asleep. Tests that care about what follows a
 * change clear the journal first, so that entries from the setup don't blur the result.
 */
#include <algorithm>

#include "tests/engine/physics/PhysicsScene.h"

namespace tw::test {
namespace {

using ContactTest = PhysicsTest;
using Journal = std::vector<std::string>;

// Gives the first match, or the journal's size when the entry is absent. A missing entry thus
// sorts after the present ones, so comparing two positions proves an order only once both are
// known to exist.
size_t IndexOf(const std::string& entry) {
    auto& j = ContactLog::journal;
    return static_cast<size_t>(std::find(j.begin(), j.end(), entry) - j.begin());
}

TEST_F(ContactTest, TriggerEnterAndExitReachBothSidesInOrder) {
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {4, 1}, true);
    zone->AddComponent<ContactLog>();
    // The ball's collider sits on a child: the child and the body's object both hear it.
    GameObject* ball = Make("Ball", {0, 3});
    Body(ball);
    ball->AddComponent<ContactLog>();
    GameObject* shape = GameObject::Create("BallShape", ball->transform());
    Circle(shape, 0.25f);
    shape->AddComponent<ContactLog>();
    // The ball leaves the zone when its centre is at -0.75, a fall of 3.75 units that takes about
    // 0.87 s, so both enter and exit fit in.
    Seconds(2);
    for (const char* e :
         {"Zone.TriggerEnter(BallShape)", "Ball.TriggerEnter(Zone)", "BallShape.TriggerEnter(Zone)",
          "Zone.TriggerExit(BallShape)", "Ball.TriggerExit(Zone)", "BallShape.TriggerExit(Zone)"})
        EXPECT_EQ(ContactLog::Count(e), 1) << e;
    EXPECT_LT(IndexOf("Zone.TriggerEnter(BallShape)"), IndexOf("Zone.TriggerExit(BallShape)"));
    EXPECT_LT(IndexOf("Ball.TriggerEnter(Zone)"), IndexOf("Ball.TriggerExit(Zone)"));
    // Three listeners with two events each make 6. The zone's entries name the child that holds
    // the collider and not the body's object, and nothing is told twice.
    EXPECT_EQ(ContactLog::journal.size(), 6u);
}

// A collider on a child that slides and shrinks on its body moves with it as the same shape: what
// rests on it stays in touch, with one enter and no exit, and the shape follows the child.
TEST_F(ContactTest, ColliderOnAMovingChildKeepsItsContacts) {
    GameObject* rig = Make("Rig", {0, 0});
    Body(rig, RigidbodyType2D::Kinematic);
    GameObject* bar = GameObject::Create("Bar", rig->transform());
    auto* barBox = Box(bar, {4, 0.4f});
    bar->AddComponent<ContactLog>();
    // The crate rests at half the bar's height plus half its own, 0.2 + 0.25 = 0.45, so it first
    // drops 0.25 onto the bar.
    GameObject* crate = Make("Crate", {0, 0.7f});
    Body(crate);
    Box(crate, {0.5f, 0.5f});
    Seconds(1);
    ASSERT_EQ(ContactLog::Count("Bar.CollisionEnter(Crate)"), 1);
    // By the end the bar is centred on x 0.6 with scale 0.76, reaching from about -0.92 to 2.12. A
    // crate still near x 0 is therefore over it throughout, and an exit could come only from the
    // shape being replaced.
    for (int i = 1; i <= 60; ++i) {
        bar->transform()->SetLocalPosition({0.01f * i, 0, 0});
        bar->transform()->SetLocalScale({1 - 0.004f * i, 1, 1});
        Steps(1);
    }
    EXPECT_EQ(ContactLog::Count("Bar.CollisionEnter(Crate)"), 1);
    EXPECT_EQ(ContactLog::Count("Bar.CollisionExit(Crate)"), 0);
    EXPECT_EQ(barBox->shapeCount(), 1);
    EXPECT_NEAR(barBox->bounds().center().x, 0.6f, 1e-3f);
    EXPECT_NEAR(barBox->bounds().width, 4 * 0.76f + 2 * 0.01f, 0.02f);  // Box2D's skin on each side
    EXPECT_NEAR(crate->transform()->position().y, 0.45f, 0.03f);      // still resting on it
}

TEST_F(ContactTest, CollisionReportsNormalOtherSideAndImpactSpeed) {
    Ground(0)->gameObject()->AddComponent<ContactLog>();
    GameObject* box = Make("Box", {0, 2});
    Body(box);
    Box(box, {1, 1});
    box->AddComponent<ContactLog>();
    Seconds(1.5f);
    ASSERT_EQ(ContactLog::Count("Box.CollisionEnter(Ground)"), 1);
    ASSERT_EQ(ContactLog::Count("Ground.CollisionEnter(Box)"), 1);
    // Both sides log a collision. The record whose otherCollider is the box's own is the one the
    // box received, so its gameObject is the ground, and its rigidbody is null because the ground
    // has no body.
    auto it =
        std::find_if(ContactLog::collisions.begin(), ContactLog::collisions.end(),
                     [](const Collision2D& c) { return c.otherCollider->gameObject()->name() == "Box"; });
    ASSERT_NE(it, ContactLog::collisions.end());
    EXPECT_EQ(it->gameObject->name(), "Ground");
    EXPECT_EQ(it->rigidbody, nullptr);
    ASSERT_GT(it->contactCount(), 0);
    EXPECT_NEAR(it->GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground up into the box
    // A fall of 1.5 units ends at about 5.4 units per second. The value is positive because it is
    // the ground's velocity relative to the box, which was moving down.
    EXPECT_GT(it->relativeVelocity.y, 4.0f);               // it fell 1.5 units
    EXPECT_NEAR(it->GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_EQ(ContactLog::Count("Box.CollisionExit(Ground)"), 0);
}

TEST_F(ContactTest, KinematicBodiesEnterAndLeaveStaticTriggers) {
    // Box2D does not report these pairs; the bridge must.
    struct Case {
        const char* how;
        bool barIsTrigger;
    };
    for (Case c : {Case{"velocity", false}, Case{"transform", false}, Case{"velocity", true},
                   Case{"kinematic zone", true}}) {
        Clear();
        GameObject* zone = Make("Zone", {0, 0});
        Box(zone, {1, 1}, !c.barIsTrigger);
        zone->AddComponent<ContactLog>();
        // This case puts two kinematic bodies against each other; in the others the zone has no
        // body of its own.
        if (std::string(c.how) == "kinematic zone") Body(zone, RigidbodyType2D::Kinematic);
        GameObject* bar = Make("Bar", {-3, 0});
        auto* rb = Body(bar, RigidbodyType2D::Kinematic);
        Box(bar, {1, 0.2f}, c.barIsTrigger);
        bar->AddComponent<ContactLog>();
        bool byVelocity = std::string(c.how) != "transform";
        // Two units per second is 0.04 a step, the same pace as the moves through the transform,
        // so one timetable serves all cases.
        if (byVelocity) rb->SetVelocity({2, 0});
        for (int i = 0; i < 150; ++i) {
            if (!byVelocity) bar->transform()->SetPosition({-3 + 0.04f * static_cast<float>(i + 1), 0});
            Steps(1);
            // Bar and zone are each 1 wide, so they overlap while the bar's x is between -1 and 1,
            // roughly steps 50 to 100. After this step x is 0.04, the middle: the enter must be
            // there and the exit must not.
            if (i == 75) {
                EXPECT_TRUE(ContactLog::InGroups({{"Zone.TriggerEnter(Bar)", "Bar.TriggerEnter(Zone)"}}))
                    << c.how;
            }
        }
        EXPECT_TRUE(ContactLog::InGroups({{"Zone.TriggerEnter(Bar)", "Bar.TriggerEnter(Zone)"},
                                          {"Zone.TriggerExit(Bar)", "Bar.TriggerExit(Zone)"}}))
            << c.how << (c.barIsTrigger ? " trigger bar" : "");
    }
}

TEST_F(ContactTest, LockedHeroCarriedIntoLavaIsTold) {
    GameObject* lava = Make("Lava", {2, 0});
    Box(lava, {1, 1}, true);
    GameObject* hero = Make("Hero", {0, 0});
    auto* rb = Body(hero);
    rb->SetGravityScale(0);
    Circle(hero, 0.3f);
    hero->AddComponent<ContactLog>();
    Steps(2);
    rb->SetBodyType(RigidbodyType2D::Kinematic);  // locked in a cart
    // The last position is x 2, the centre of the lava, so the hero ends inside and no exit is
    // due.
    for (int i = 0; i < 50; ++i) {
        hero->transform()->SetPosition({0.04f * static_cast<float>(i + 1), 0});
        Steps(1);
    }
    // The lava carries no log, so the hero's entry is the whole journal and an exact comparison
    // works.
    EXPECT_EQ(ContactLog::journal, (Journal{"Hero.TriggerEnter(Lava)"}));
    // Unlocking inside changes the kind of body but not the contact.
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(3);
    // Gravity is off, so the hero stays in the lava. A body rebuilt by the switch would show up
    // here as an extra exit or enter.
    EXPECT_EQ(ContactLog::journal, (Journal{"Hero.TriggerEnter(Lava)"}));
}

TEST_F(ContactTest, DisablingEndsContactsAndEnablingReportsThemAnew) {
    GameObject* lava = Make("Lava", {0, 0});
    Box(lava, {2, 2}, true);
    lava->AddComponent<ContactLog>();
    GameObject* hero = Make("Hero", {0, 0});
    Body(hero)->SetGravityScale(0);
    auto* trigger = Circle(hero, 0.3f, true);
    hero->AddComponent<ContactLog>();
    Steps(2);
    EXPECT_TRUE(ContactLog::InGroups({{"Lava.TriggerEnter(Hero)", "Hero.TriggerEnter(Lava)"}}));
    ContactLog::Clear();
    trigger->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(ContactLog::InGroups({{"Lava.TriggerExit(Hero)", "Hero.TriggerExit(Lava)"}}));
    ContactLog::Clear();
    trigger->SetEnabled(true);
    Steps(2);
    EXPECT_TRUE(ContactLog::InGroups({{"Lava.TriggerEnter(Hero)", "Hero.TriggerEnter(Lava)"}}));
    // The shield's end: off and on in one frame still reports exit, then enter.
    ContactLog::Clear();
    // No step runs between the two calls, so comparing the enabled state at step time alone would
    // see no change. The exit must be remembered for both sides to be told.
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
    Steps(2);
    EXPECT_TRUE(ContactLog::InGroups({{"Lava.TriggerExit(Hero)", "Hero.TriggerExit(Lava)"},
                                      {"Lava.TriggerEnter(Hero)", "Hero.TriggerEnter(Lava)"}}));
    // Deactivating the object: only the side still active hears it.
    ContactLog::Clear();
    hero->SetActive(false);
    Steps(1);
    EXPECT_EQ(ContactLog::journal, (Journal{"Lava.TriggerExit(Hero)"}));
}

TEST_F(ContactTest, ReenablingOnASleepingBodyReportsWhatItStillTouches) {
    GameObject* lava = Make("Lava", {0, 0});
    Box(lava, {2, 2}, true);
    lava->AddComponent<ContactLog>();
    GameObject* hero = Make("Hero", {0, 0});
    Rigidbody2D* body = Body(hero);
    body->SetGravityScale(0);
    auto* trigger = Circle(hero, 0.3f, true);
    hero->AddComponent<ContactLog>();
    Steps(2);
    trigger->SetEnabled(false);
    Steps(2);
    // Box2D updates a contact only if one of its bodies is awake, and the lava is static. Enabling
    // the trigger must therefore get the overlap noticed in spite of the sleep.
    body->Sleep();  // a hero standing still falls asleep before its shield ends
    ContactLog::Clear();
    trigger->SetEnabled(true);
    Steps(2);
    EXPECT_TRUE(ContactLog::InGroups({{"Lava.TriggerEnter(Hero)", "Hero.TriggerEnter(Lava)"}}));
}

TEST_F(ContactTest, ReshapingAColliderKeepsItsContacts) {
    GameObject* lava = Make("Lava", {0, 0});
    Box(lava, {2, 2}, true);
    GameObject* hero = Make("Hero", {0, 0});
    Body(hero)->SetGravityScale(0);
    auto* capsule = hero->AddComponent<CapsuleCollider2D>();
    hero->AddComponent<ContactLog>();
    Steps(2);
    ContactLog::Clear();
    for (int i = 0; i < 10; ++i) {  // the hero swaps shapes at every state change
        // Offset and height change on different cycles, giving six combinations. The furthest
        // reach is 0.1 + 0.5 = 0.6, inside the lava's 1, so the overlap is real at every step and
        // an exit would come from the reshaping alone.
        capsule->SetShape({0, 0.1f * static_cast<float>(i % 2)},
                          {0.4f, 0.8f + 0.1f * static_cast<float>(i % 3)});
        Steps(1);
    }
    EXPECT_TRUE(ContactLog::journal.empty());
    EXPECT_TRUE(capsule->IsTouching(lava->GetComponent<Collider2D>()));
}

TEST_F(ContactTest, DestroyedObjectsSendExitsAndCallbacksMayDestroy) {
    class Killer : public Behaviour {
    public:
        int kills = 0;
        void OnTriggerEnter2D(Collider2D* other) override {
            // The collider is still used on the next line, so destruction must not free it before
            // the callback ends.
            Object::Destroy(other->gameObject());
            other->SetEnabled(false);
            // On the third ball the listener switches off its own object too, so the delivery has
            // to cope with a receiver vanishing as well as a sender.
            if (++kills == 3) gameObject()->SetActive(false);
        }
    };
    GameObject* trap = Make("Trap", {0, 0});
    Box(trap, {3, 1}, true);
    trap->AddComponent<Killer>();
    // A second zone in the same place that only listens. It must hear of each ball whichever zone
    // is told first, even after the other one has disabled the ball's collider.
    GameObject* watcher = Make("Watcher", {0, 0});
    Box(watcher, {3, 1}, true);
    watcher->AddComponent<ContactLog>();
    // Several balls enter in the same step: the first callback's destruction must not break the rest.
    for (int i = 0; i < 3; ++i) {
        // Equal heights make the three balls reach the zones in the same step, after a fall of
        // 0.3.
        GameObject* ball = Make("Ball" + std::to_string(i), {-1.0f + static_cast<float>(i), 1.0f});
        Body(ball);
        Circle(ball, 0.2f);
    }
    Seconds(1);
    for (int i = 0; i < 3; ++i) {
        std::string name = "Ball" + std::to_string(i);
        EXPECT_EQ(GameObject::Find(name), nullptr);
        EXPECT_EQ(ContactLog::Count("Watcher.TriggerEnter(" + name + ")"), 1) << name;
        // One exit per enter holds although the balls were destroyed while inside, so a listener
        // that counts what is in it comes back to zero.
        EXPECT_EQ(ContactLog::Count("Watcher.TriggerExit(" + name + ")"), 1) << name;
    }
    // Stepping on after the destruction would bring out contacts that still refer to the balls.
    Seconds(0.5f);
}

TEST_F(ContactTest, LayerMatrixFiltersContacts) {
    Layers::SetName(8, "Ghost");
    Physics2D::IgnoreLayerCollision(8, 0);
    // The pair was set as (8, 0) and is read as (0, 8), so the matrix has to be symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 8));
    Ground(0);
    GameObject* ghost = Make("Ghost", {0, 1});
    ghost->SetLayer(8);
    Body(ghost);
    Box(ghost, {0.5f, 0.5f});
    GameObject* solid = Make("Solid", {2, 1});
    Body(solid);
    Box(solid, {0.5f, 0.5f});
    Seconds(1);
    // A free fall of one second covers about 4.9 units, which takes the ghost far below -1.
    EXPECT_LT(ghost->transform()->position().y, -1.0f);  // fell through the ground
    EXPECT_NEAR(solid->transform()->position().y, 0.25f, 0.03f);
    // The matrix is set through static calls and not tied to an object of the scene, so the pair
    // is switched back on here and the mask is checked to be full again.
    Physics2D::IgnoreLayerCollision(8, 0, false);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 8));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(8), Physics2D::AllLayers);
}

}  // namespace
}  // namespace tw::test
