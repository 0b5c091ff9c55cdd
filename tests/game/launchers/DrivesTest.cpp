// The drives the level wheels and switches work: the turned bar, the winch, the conveyor, the
// sliding steel bar, the pipe that carries the hero and the bar hung on pulley ropes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/launchers/Carriers.h"
#include "game/launchers/Drives.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

// Adds one helper to the main-scene fixture. The tests fill a drive's fields by hand, step the
// engine, then call the drive's own methods directly in place of a level wheel or switch.
class DrivesTest : public MainSceneFixture {
protected:
    // Returns the transform rather than the object because the drives' fields hold transforms.
    // With no parent the object is a scene root, so its local and world positions agree.
    static Transform* Child(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

float Z(const Transform* t) {
    return t->localEulerAngles().z;
}

TEST_F(DrivesTest, TheTurnedBarSetsItsAngleAtOnceOrTurnsOverItsTime) {
    auto* wheel = GameObject::Create("Bridge")->AddComponent<WheelNewLv22>();
    wheel->Bar = Child("Bar", wheel->transform());
    wheel->Angle1 = 10;
    wheel->Angle2 = 50;
    wheel->MoveTime = 0.5f;
    t.Step();
    struct Case {
        float t, z;
    };
    // The angle runs from Angle1 to Angle2 by the fraction, 10 + 40 × 0.25 = 20, and fractions
    // outside 0 to 1 stop at the ends. The last case leaves the bar at 10, where the timed turn
    // below starts.
    for (Case c : {Case{0, 10}, Case{0.25f, 20}, Case{1, 50}, Case{2, 50}, Case{-1, 10}}) {
        wheel->ChangInOutFloat(c.t);
        EXPECT_NEAR(Z(wheel->Bar), c.z, 1e-3f) << c.t;
    }
    // False heads for Angle2: 40° in 0.5 s, so 30° after 0.25 s. One step at 60 a second is about
    // 1.3°, which the tolerance of 1.5 just covers.
    wheel->ChangInOutBool(false);
    t.StepSeconds(0.25f);
    EXPECT_NEAR(Z(wheel->Bar), 30, 1.5f) << "halfway, linear";
    wheel->ChangInOutBool(true);  // kills the running turn and heads back
    // Longer than the whole MoveTime, so the bar has arrived and can be held to a tight tolerance.
    t.StepSeconds(0.6f);
    EXPECT_NEAR(Z(wheel->Bar), 10, 1e-3f);
}

TEST_F(DrivesTest, TheWinchTurnsItsGearsAndRaisesItsBarByTheWheelsFraction) {
    auto* winch = GameObject::Create("Winch")->AddComponent<TruckleLv6>();
    Transform* gear = Child("Gear", winch->transform());
    Transform* gear2 = Child("Gear2", winch->transform());
    Transform* cartWheel = Child("Cart wheel", winch->transform());
    winch->Gear = {gear};
    winch->Gear2 = {gear2};
    winch->CartWheel = {cartWheel};
    winch->WoodBar = Child("Bar", winch->transform());
    winch->StartPoss = -1;
    winch->EndPoss = 2;
    auto* rope = GameObject::Create("Rope", winch->transform())->AddComponent<SpriteRenderer>();
    winch->Rope = {rope};
    t.Step();
    struct Case {
        float t, barY;
    };
    // The bar's local height is -1 + 3t, so 0.5 gives 0.5, and it stops at EndPoss. The rope's
    // texture offset is not limited: at 1.5 the bar stays at 2 while the offset goes on to -1.5.
    for (Case c : {Case{0, -1}, Case{0.5f, 0.5f}, Case{1, 2}, Case{1.5f, 2}}) {
        SCOPED_TRACE(c.t);
        winch->ChangeTrucker(c.t);
        EXPECT_FLOAT_EQ(winch->WoodBar->localPosition().y, c.barY);
        EXPECT_FLOAT_EQ(rope->GetTextureOffset(0).y, -c.t);
    }
    winch->ChangeTrucker(1);
    // Angles read back within a turn: 900° is 180°, −360° and 360° are 0°.
    EXPECT_NEAR(std::fmod(Z(cartWheel) + 720, 360), 180, 1e-2f);
    // Adding whole turns before fmod keeps the result positive even if the angle reads back
    // negative, since fmod takes the sign of its first argument.
    EXPECT_NEAR(std::fmod(Z(gear) + 720, 360), 0, 1e-2f);
    // A quarter of the way shows the directions, which a full turn hides: Gear goes to +90°, Gear2
    // to -90°, read as 270°, and the cart wheel to a quarter of 900°, which is 225°.
    winch->ChangeTrucker(0.25f);
    EXPECT_NEAR(Z(gear), 90, 1e-2f);
    EXPECT_NEAR(std::fmod(Z(gear2) + 360, 360), 270, 1e-2f);
    EXPECT_NEAR(Z(cartWheel), 225, 1e-2f);
}

TEST_F(DrivesTest, TheConveyorScrollsWhileOnAndFollowsAFraction) {
    GameObject* go = GameObject::Create("Chain");
    auto* shape = go->AddComponent<ShapeRenderer>();
    // The edge sprite gives the shape the texture that the chain scrolls; ContentError complains
    // about a chain without one, as the bare object at the end shows.
    shape->edgeSprite = "mech_chain";
    auto* chain = go->AddComponent<TankChainLv88>();
    chain->Speed = 2;
    chain->LstGear = {Child("Gear", go->transform())};
    t.Step();
    EXPECT_EQ(chain->ContentError(), "");
    chain->ChangeTankChainRunBool(true);
    t.Step(15);  // a quarter second: half a texture width, half a gear turn
    // 2 widths a second for 15/60 s is 0.5. The tolerances here and on the gear allow for one step
    // more or less, about 0.033 of a width or 12°.
    EXPECT_NEAR(shape->GetTextureOffset(1).x, 0.5f, 0.04f);
    EXPECT_NEAR(Z(chain->LstGear[0]), 180, 15);
    chain->ChangeTankChainRunBool(false);
    // Switching off must freeze the belt where it is, not put it back to zero, so the offset is
    // kept and compared after ten more steps.
    const float stopped = shape->GetTextureOffset(1).x;
    t.Step(10);
    EXPECT_FLOAT_EQ(shape->GetTextureOffset(1).x, stopped);
    // The fraction sets the offset outright: 0.8 × Speed 2 = 1.6. Were it added to the 0.5 already
    // scrolled, the result would wrap to about 0.1 instead.
    chain->ChangeTankChainRunFloat(0.8f);  // 1.6 texture widths: the fraction 0.6
    EXPECT_NEAR(shape->GetTextureOffset(1).x, 0.6f, 1e-4f);

    auto* bare = GameObject::Create("Bare")->AddComponent<TankChainLv88>();
    EXPECT_NE(bare->ContentError(), "") << "a chain needs a shape with a texture to scroll";
}

TEST_F(DrivesTest, TheSteelBarSlidesToItsOnOrOffPlace) {
    auto* slice = GameObject::Create("Slice")->AddComponent<SliceLv5>();
    slice->SliceBar = Child("Steel", slice->transform());
    slice->chainMoveOn = 1.5f;
    slice->chainMoveOff = -0.5f;
    slice->MoveTime = 0.4f;
    t.Step();
    slice->OnSliceChanged(true);
    // Past the MoveTime of 0.4 s, so the slide has ended and the exact local x can be compared.
    t.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(slice->SliceBar->localPosition().x, 1.5f);
    slice->OnSliceChanged(false);
    t.StepSeconds(0.2f);
    slice->OnSliceChanged(true);  // turned back halfway: heads on again from where it is
    t.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(slice->SliceBar->localPosition().x, 1.5f);
}

TEST_F(DrivesTest, TheHeroPipeCarriesTheHeroOnceWhenOpenAndNotWhenClosed) {
    GameObject* floor = GameObject::Create("Floor");
    floor->SetTag(std::string(GameConfig::Ground));
    // Half the box's height below zero, so the floor's top is at y 0.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    GameObject* pipe = Instantiate(Prefab{"prefabs/launchers/PipeTeleportLv5"}, {0, 0, 0}, Quaternion::identity());
    auto* carrier = pipe->GetComponent<PipeTeleportLv5>();
    Transform* out = Child("Out");
    out->SetPosition({5, 0.5f, 0});
    carrier->positionTeleportOut = out;
    carrier->OnOffPipeTelePort(false);
    EXPECT_FALSE(carrier->FxActive->activeSelf());

    // The hero is put at the mouth while the pipe is closed and is not moved afterwards. Opening
    // it must therefore pick up a hero who is already there, not just one who walks in.
    GameObject* hero = Instantiate(Prefab{"prefabs/Hero"}, {0.8f, 0.05f, 0}, Quaternion::identity());
    t.StepSeconds(0.3f);
    EXPECT_FALSE(carrier->Carrying()) << "closed: the trigger is off";
    carrier->OnOffPipeTelePort(true);
    t.Step(2);
    EXPECT_TRUE(carrier->Carrying());
    EXPECT_TRUE(hero->GetComponent<HeroController>()->IsLock);
    // While carried, the hero is locked and held at the entry point's x; the lock must be gone
    // again once he is out, or he could not be played on.
    EXPECT_NEAR(hero->transform()->position().x, carrier->positionTeleportIn->position().x, 1e-3f);
    t.StepSeconds(0.6f);
    EXPECT_FALSE(carrier->Carrying());
    EXPECT_NEAR(hero->transform()->position().x, 5, 0.1f);
    EXPECT_FALSE(hero->GetComponent<HeroController>()->IsLock);
}

TEST_F(DrivesTest, TheHangingBarKeepsItsRopesInPlaceAndFallsWhenARockHitsIt) {
    GameObject* bar = Instantiate(Prefab{"prefabs/launchers/Support_barLv36"}, {0, 2, 0}, Quaternion::identity());
    auto* support = bar->GetComponent<Support_barLv36>();
    auto* body = bar->GetComponent<Rigidbody2D>();
    Transform* rope = support->RopeLoopY[0];
    const Vector3 ropeAt = rope->position();
    GameObject* side = GameObject::Create("Side rope", bar->transform());
    // The two lists go together by index: each rope in the first has its starting local position
    // in the second, so both are replaced at once.
    support->RopeLoopCenterX = {side->transform()};
    support->_startRopeLoopX = {Vector3{}};
    t.Step();
    // Kinematic until it is hit, so gravity does not pull the bar down before the rock lands.
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);

    GameObject* rock = GameObject::Create("Rock");
    rock->SetTag(std::string(GameConfig::RockBall));
    rock->transform()->SetPosition({0, 3, 0});
    rock->AddComponent<Rigidbody2D>();
    rock->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    t.StepSeconds(1.0f);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    // Negative, as the bar falls from y 2. With the bar at 0.5 it is -1.5, and the side rope,
    // which started at local x 0, must then be at x -1.5.
    const float dropped = bar->transform()->position().y - 2;
    EXPECT_LT(dropped, -1.0f);
    EXPECT_NEAR(rope->position().y, ropeAt.y, 0.05f) << "the hanging rope stays where it hung";
    EXPECT_NEAR(side->transform()->localPosition().x, dropped, 0.05f) << "runs to −x by the drop";
}

}  // namespace
}  // namespace tw::test
