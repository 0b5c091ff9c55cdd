// The wind fan that leaves the hero dizzy and blows bodies along, the blade fan that cuts bees down
// and jams on a rock ball, and the see-saw end a rock ball throws the hero from.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Effector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/mechanisms/RotationAngleController.h"
#include "game/props/Blocks.h"
#include "game/props/Fans.h"
#include "tests/game/props/PropsFixture.h"

namespace tw::test {
namespace {

// Puts a hero, a box, a bee and rock balls in the way of a wind fan, a blade fan and a see-saw
// end, steps the physics and reads back states and positions. Ball() builds the loose tagged
// bodies for the blade fan. Tests that run several cases reload the main scene for each, so a
// stunned hero or a displaced body can't leak into the next case.
class FansTest : public PropsFixture {
protected:
    static GameObject* Ball(const std::string& tag, Vector2 at, float radius = 0.2f) {
        GameObject* ball = GameObject::Create(tag);
        ball->SetTag(tag);
        ball->transform()->SetPosition({at.x, at.y, 0});
        ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return ball;
    }
};

TEST_F(FansTest, TheWindLeavesAHeroDizzyAndBlowsBoxesAlongOnlyWhileTheFanRuns) {
    struct Case {
        bool on;
        HeroState heroAfter;
        bool boxBlown;
    };
    for (Case c : {Case{true, HeroState::Stun, true}, Case{false, HeroState::Idle2, false}}) {
        SCOPED_TRACE(c.on);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor();
        auto* fan = Make("props/WindFan", {-3, 1})->GetComponent<FanLv8>();
        HeroController* hero = Hero(-1.5f);
        // A known starting state lets the fan-off case show that the hero was left alone.
        hero->ChangeState(HeroState::Idle2);
        GameObject* box = Solid("Box", {-1.5f, 1.5f}, {0.4f, 0.4f}, "BoxWood");
        // Without gravity the box keeps its height between fan and hero level, so a change in x
        // can only come from a push.
        box->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        fan->ChangeFanOnOff(c.on);
        EXPECT_EQ(fan->FxFan->activeSelf(), c.on);
        t.StepSeconds(0.5f);
        EXPECT_EQ(hero->HeroState, c.heroAfter);
        EXPECT_NEAR(hero->transform()->position().x, -1.5f, 0.05f) << "the hero itself is not blown";
        // The box starts at x -1.5, so it counts as blown once it has moved more than 0.3 units in
        // the half second.
        EXPECT_EQ(box->transform()->position().x > -1.2f, c.boxBlown);
        const float z = fan->Fan->transform()->localEulerAngles().z;
        t.StepSeconds(0.25f);
        // The comparison is exact on purpose: with the fan off the angle must not change at all.
        // With it on, a speed that makes whole turns in 0.25 s would land on the same angle and
        // fail.
        EXPECT_EQ(fan->Fan->transform()->localEulerAngles().z != z, c.on) << "the blades turn while it runs";
        if (!c.on) continue;
        fan->ChangeFanOnOff(false);
        t.Step(3);
        EXPECT_EQ(hero->HeroState, HeroState::Idle2) << "out of the wind, the hero recovers";
        EXPECT_FALSE(fan->FxFan->activeSelf());
    }
}

TEST_F(FansTest, BeesFlyingIntoTheBladeFanDieAndARockBallJamsItForGood) {
    GameObject* root = Make("props/BladeFan", {0, 2});
    auto* fan = root->GetComponent<FanLv147DestroyObject>();
    t.Step();
    EXPECT_TRUE(fan->_rotationFan->IsLooping());
    GameObject* bee = Ball(std::string(GameConfig::Bee), {1.5f, 2});
    bee->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // The bee is destroyed during the steps below, so a plain pointer to it would dangle; the Ref
    // turns false instead.
    Ref<GameObject> beeRef = bee;
    t.Step(3);
    EXPECT_FALSE(static_cast<bool>(beeRef)) << "the bee is cut down";

    GameObject* rock = Ball(std::string(GameConfig::RockBall), {0, 3.2f}, 0.3f);
    // From y 3.2 to the fan's root at y 2 is 1.2 units, about 0.2 s at this speed, so the half
    // second below leaves time to arrive and jam.
    rock->GetComponent<Rigidbody2D>()->SetVelocity({0, -6});
    t.StepSeconds(0.5f);
    EXPECT_FALSE(fan->_pointEffector2D->enabled());
    EXPECT_FALSE(fan->_fxFan->activeSelf());
    EXPECT_FALSE(fan->_rotationFan->IsLooping());
    EXPECT_EQ(rock->transform()->parent(), root->transform());
    auto* body = rock->GetComponent<Rigidbody2D>();
    // Kinematic with zero velocity means neither gravity nor leftover speed can carry the rock out
    // of the blades.
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->velocity().x, 0);
    EXPECT_EQ(body->velocity().y, 0);
    const Vector3 jammed = rock->transform()->position();
    t.StepSeconds(1.0f);
    EXPECT_NEAR(rock->transform()->position().y, jammed.y, 1e-4f) << "the rock stays stuck in the blades";
    EXPECT_FALSE(fan->_rotationFan->IsLooping());
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

class SeeSawTest : public PropsFixture {};

TEST_F(SeeSawTest, ARockBallLandingOnTheEndThrowsTheHeroOnlyWhileTheHeroStandsThere) {
    for (bool heroThere : {true, false}) {
        SCOPED_TRACE(heroThere);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor();
        GameObject* seesaw = Make("props/SeeSaw", {0, 0});
        auto* end = seesaw->GetComponentInChildren<TriBlockLv29>();
        // The see-saw's end is around x -0.85; at x -3 the hero stands clear of it on the floor.
        HeroController* hero = Hero(heroThere ? -0.85f : -3.0f, 0.5f);
        // The hero is created above the end and needs these steps to settle before haveHero and
        // the start height are read.
        t.Step(20);
        EXPECT_EQ(end->haveHero, heroThere);
        const Vector3 start = hero->transform()->position();
        GameObject* rock = GameObject::Create("Rock");
        rock->SetTag(std::string(GameConfig::RockBall));
        rock->transform()->SetPosition({-0.85f, 0.8f, 0});
        rock->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        // A kinematic rock stays where it is put, so the end is set off by the rock's placement
        // and not by a fall.
        rock->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        t.StepSeconds(0.2f);
        const Vector3 after = hero->transform()->position();
        // With the hero elsewhere the same two lines demand the opposite: neither height nor x may
        // grow by more than 0.1.
        EXPECT_EQ(after.y > start.y + 0.1f, heroThere) << "thrown up";
        EXPECT_EQ(after.x > start.x + 0.1f, heroThere) << "thrown forward, not only up";
    }
}

}  // namespace
}  // namespace tw::test
