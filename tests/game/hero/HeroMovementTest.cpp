// The hero's walk, its lean, pushes and locks, and the tap and swipe that steer it, driven through
// the sandbox with replayed pointer events.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/PhysicsRaycaster2D.h"
#include "engine/input/Screen.h"
#include "engine/input/SwipeDetector.h"
#include "tests/game/hero/HeroSandbox.h"

namespace tw::test {
namespace {

using S = HeroState;

class HeroMovementTest : public HeroSandbox {
protected:
    // One physics step and no more.
    void FixedStep() { t.Step(1, Time::fixedDeltaTime); }
};

TEST_F(HeroMovementTest, TwoTapsStartAndStopTheWalk) {
    Place(SandboxSpot::LaneB);
    const float x0 = Position().x;
    TapHero();
    EXPECT_EQ(hero->HeroState, S::Walk);
    EXPECT_TRUE(hero->IsRun);
    EXPECT_EQ(body->sharedMaterial(), hero->ms0);
    t.StepSeconds(0.5f);
    EXPECT_GT(Position().x, x0 + 0.3f);
    TapHero();
    EXPECT_EQ(hero->HeroState, S::Off);
    EXPECT_FALSE(hero->IsRun);
    EXPECT_EQ(body->sharedMaterial(), hero->ms1);
    const float stoppedAt = Position().x;
    t.StepSeconds(0.5f);
    EXPECT_NEAR(Position().x, stoppedAt, 0.02f);
}

TEST_F(HeroMovementTest, ADragOnTheHeroIsNotATap) {
    Place(SandboxSpot::LaneB);
    SwipeDetector* detector = SwipeDetector::instance();
    ASSERT_NE(detector, nullptr);
    const float minimum = detector->minSwipeLength * detector->DotsPerCentimetre();  // pixels
    struct Case {
        float drag;  // pixels, rightwards
        bool toggles;
    };
    for (const Case& c :
         {Case{0, true}, Case{minimum - 1, true}, Case{minimum + 1, false}, Case{200, false}}) {
        SCOPED_TRACE(c.drag);
        const bool wasRunning = hero->IsRun;
        Touch(HeroOnScreen(), {c.drag, 0});
        EXPECT_EQ(hero->IsRun, c.toggles ? !wasRunning : wasRunning);
    }
}

TEST_F(HeroMovementTest, SidewaysSwipesTurnTheHeroOthersDoNothing) {
    Place(SandboxSpot::LaneB);
    hero->transform()->SetLocalScale({1.5f, 1.5f, 1});
    const Vector2 centre{540, 1300};  // open sky, away from the hero
    struct Case {
        Vector2 delta;
        float scaleX;
    };
    for (const Case& c : {Case{{-300, 0}, -1.5f}, Case{{0, 300}, -1.5f}, Case{{0, -300}, -1.5f},
                          Case{{300, 0}, 1.5f}, Case{{300, 0}, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y);
        Swipe(centre, centre + c.delta);
        EXPECT_FLOAT_EQ(hero->transform()->localScale().x, c.scaleX);
        EXPECT_FLOAT_EQ(hero->transform()->localScale().y, 1.5f);
        EXPECT_EQ(hero->HeroState, S::Idle2);  // a swipe is no tap
    }
    // Dead, won or locked: no turn.
    hero->LockMoveAnimIdle();
    Swipe(centre, centre + Vector2(-300, 0));
    EXPECT_FLOAT_EQ(hero->transform()->localScale().x, 1.5f);
}

TEST_F(HeroMovementTest, WalkingSpeedFollowsTheHorizontalScale) {
    struct Case {
        float scaleX, speed, expected;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{-1, 1, -1}, Case{1.5f, 1, 1.5f}, Case{-0.5f, 2, -1}}) {
        SCOPED_TRACE(c.scaleX);
        LoadSandbox();
        Place({0.2f, SandboxSpot::LaneB.y});  // room either way before the fire and the trap
        hero->transform()->SetLocalScale({c.scaleX, std::fabs(c.scaleX), 1});
        hero->speedHero = c.speed;
        hero->AutoRun();
        t.Step(10);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
        EXPECT_NEAR(hero->currentVelocity.x, c.expected, 1e-4f);
    }
}

TEST_F(HeroMovementTest, AFastFallTakesTheWalkingSpeedAway) {
    Place({-3.3f, 6.0f}, 0);  // high above the top lane, clear of the lightning gate
    hero->AutoRun();
    bool sawFastFall = false, sawSlowFall = false, heardIt = false;
    for (int i = 0; i < 50; ++i) {  // about 45 steps to land
        const float vyBefore = body->velocity().y;
        FixedStep();
        heardIt |= hero->activeSoundJump;
        if (vyBefore < -6.05f) {
            sawFastFall = true;
            EXPECT_FLOAT_EQ(body->velocity().x, 0) << "step " << i;
        } else if (vyBefore > -5.95f && vyBefore < -0.5f) {
            sawSlowFall = true;
            EXPECT_FLOAT_EQ(body->velocity().x, 1) << "step " << i;
        }
    }
    EXPECT_TRUE(sawFastFall);
    EXPECT_TRUE(sawSlowFall);
    EXPECT_TRUE(heardIt);
    t.StepSeconds(0.3f);  // landed: walking again
    EXPECT_NEAR(body->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(Position().y, SandboxSpot::LaneC.y, 0.05f);
}

TEST_F(HeroMovementTest, LeansATenthOfTheWayTowardsTheGroundEachStep) {
    Place(SandboxSpot::Slope, 0);
    const Vector2 normal{-0.5f, std::sqrt(3.0f) / 2};  // of the 30° rise
    for (int i = 0; i < 5; ++i) {
        const Vector3 up = hero->transform()->up();
        const Vector2 expected = (Vector2(up.x, up.y) + (normal - Vector2(up.x, up.y)) * 0.1f).normalized();
        FixedStep();
        const Vector3 now = hero->transform()->up();
        EXPECT_NEAR(now.x, expected.x, 1e-3f) << "step " << i;
        EXPECT_NEAR(now.y, expected.y, 1e-3f) << "step " << i;
    }
    t.StepSeconds(2.0f);
    EXPECT_NEAR(Angle(), 30, 0.5f);

    // In the air it turns back towards upright by a tenth each step.
    Place(SandboxSpot::InAir, 0);
    hero->transform()->SetEulerAngles({0, 0, 30});
    FixedStep();
    EXPECT_NEAR(Angle(), 27.1f, 0.2f);  // 30° less a tenth of the chord
    t.StepSeconds(1.0f);
    EXPECT_NEAR(Angle(), 0, 0.5f);
}

TEST_F(HeroMovementTest, PushesTable) {
    using Push = void (*)(HeroController*);
    const Vector2 v{2, 3};
    struct Row {
        const char* name;
        Push push;
        bool isJump;
        bool ms0;  // else the material stays as it was (Ms1 on a standing hero)
        Vector2 velocity;
        S state;
        bool pushEnd;
    };
    const Row rows[] = {
        {"AddForce",
         [](HeroController* h) {
             h->AddForce({2, 3});
         },
         true,
         false,
         {3, 3},
         S::Stun,
         true},
        {"AddForceFriction",
         [](HeroController* h) {
             h->AddForceFriction({2, 3});
         },
         true, false, v, S::Stun, true},
        // Curling up into the Off pose does not take the sideways part of the push away.
        {"AddForceFrictionAnimOff",
         [](HeroController* h) {
             h->AddForceFrictionAnimOff({2, 3});
         },
         true,
         false,
         v,
         S::Off,
         true},
        {"AddForceFriction0",
         [](HeroController* h) {
             h->AddForceFriction0({2, 3});
         },
         false, true, v, S::Stun, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadSandbox();
        Place(SandboxSpot::LaneB);
        hero->IsRun = true;
        body->SetVelocity({1, 0});
        row.push(hero);
        EXPECT_FALSE(hero->IsRun);
        EXPECT_EQ(hero->IsJump, row.isJump);
        EXPECT_EQ(body->sharedMaterial(), row.ms0 ? hero->ms0 : hero->ms1);
        EXPECT_EQ(body->velocity(), row.velocity);
        EXPECT_EQ(hero->currentVelocity, row.velocity.x == 0 ? Vector2(0, 3) : v);
        EXPECT_EQ(hero->HeroState, row.state);
        t.StepSeconds(0.35f);
        EXPECT_EQ(hero->HeroState, row.pushEnd ? S::Idle2 : row.state);
        EXPECT_FALSE(hero->IsJump);
        EXPECT_EQ(body->sharedMaterial(), row.pushEnd ? hero->ms1 : (row.ms0 ? hero->ms0 : hero->ms1));
    }

    // Teleport's stop: no push-end, no sound, dead still.
    LoadSandbox();
    Place(SandboxSpot::LaneB);
    hero->AutoRun();
    t.Step(5);
    hero->AddForceTeleportZero();
    EXPECT_EQ(body->velocity(), Vector2::zero());
    EXPECT_EQ(hero->currentVelocity, Vector2::zero());
    EXPECT_EQ(body->sharedMaterial(), hero->ms1);
    EXPECT_EQ(hero->HeroState, S::Idle2);
    EXPECT_FALSE(hero->IsRun);

    // A dead hero can still be thrown; its state stays.
    hero->KillByTrap();
    hero->AddForceFriction({0, 4});
    EXPECT_EQ(body->velocity(), Vector2(0, 4));
    EXPECT_EQ(hero->HeroState, S::Die);
}

TEST_F(HeroMovementTest, TwoPushesInAShortTimeEndOnce) {
    Place(SandboxSpot::LaneB);
    hero->AddForce({0, 2});
    t.StepSeconds(0.2f);
    hero->AddForce({0, 2});
    t.StepSeconds(0.2f);  // 0.4 s after the first push: its end was called off
    EXPECT_TRUE(hero->IsJump);
    EXPECT_EQ(hero->HeroState, S::Stun);
    t.StepSeconds(0.15f);  // 0.35 s after the second
    EXPECT_FALSE(hero->IsJump);
    EXPECT_EQ(hero->HeroState, S::Idle2);
}

TEST_F(HeroMovementTest, AutoStopKeepsWalkSoTheNextTapWalksOn) {
    Place(SandboxSpot::LaneB);
    hero->AutoRun();
    t.Step(10);
    hero->AutoStop();
    EXPECT_EQ(hero->HeroState, S::Walk);
    EXPECT_FALSE(hero->IsRun);
    EXPECT_EQ(body->sharedMaterial(), hero->ms1);
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    t.StepSeconds(0.3f);
    EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
    TapHero();
    EXPECT_TRUE(hero->IsRun);
    EXPECT_EQ(hero->HeroState, S::Walk);
    t.Step(5);
    EXPECT_NEAR(body->velocity().x, 1, 1e-4f);
}

TEST_F(HeroMovementTest, LocksTable) {
    using Op = void (*)(HeroController*);
    struct Row {
        const char* name;
        Op lock;
        bool kinematic;
        S state;
    };
    const Row rows[] = {
        {"LockPipeActive", [](HeroController* h) { h->LockPipeActive(); }, false, S::Off},
        {"LockMoveAnimOff", [](HeroController* h) { h->LockMoveAnimOff(); }, true, S::Off},
        {"LockMoveAnimIdle", [](HeroController* h) { h->LockMoveAnimIdle(); }, true, S::Idle2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadSandbox();
        Place(SandboxSpot::LaneB);
        hero->AutoRun();
        t.Step(5);
        hero->ChangeState(S::Stun);  // so that Idle2 is a change
        row.lock(hero);
        EXPECT_EQ(body->isKinematic(), row.kinematic);
        EXPECT_EQ(body->velocity(), Vector2::zero());
        EXPECT_EQ(body->sharedMaterial(), hero->ms1);
        EXPECT_EQ(hero->HeroState, row.state);
        EXPECT_FALSE(hero->IsRun);
        EXPECT_TRUE(hero->IsLock);
        // Player control is off: a tap does nothing, AutoRun does nothing.
        TapHero();
        hero->AutoRun();
        EXPECT_FALSE(hero->IsRun);
    }

    // The physics step stands aside: a carrier's velocity stays, the lean does not change.
    hero->transform()->SetEulerAngles({0, 0, 20});
    body->SetVelocity({0.5f, 0});
    hero->IsRun = true;  // would set the walking speed if the step ran
    t.StepSeconds(0.5f);
    EXPECT_NEAR(body->velocity().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Angle(), 20, 1e-3f);

    hero->UnLockMove();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(body->velocity().x, 0.5f, 1e-4f);
    EXPECT_FALSE(hero->IsLock);
    EXPECT_EQ(hero->HeroState, S::Idle2);

    hero->LockPipeActive();
    body->SetVelocity({0.5f, 0});
    hero->UnLockPipe();
    EXPECT_EQ(body->velocity(), Vector2::zero());
    EXPECT_FALSE(hero->IsLock);
}

TEST_F(HeroMovementTest, GravityScale) {
    hero->SetGravityScaleHero(0.25f);
    EXPECT_FLOAT_EQ(body->gravityScale(), 0.25f);
}

// A tutorial linked to the hero, as the tutorial controllers of levels 0 and 1 link themselves.
class FakeTutorial : public Behaviour {
public:
    bool isShowingTutorial = true;
    int32_t Count = 0;
};

TEST_F(HeroMovementTest, TapsAndSwipesMoveTheLinkedTutorialOn) {
    Place(SandboxSpot::LaneB);
    auto* lesson = Find("Main Camera")->AddComponent<FakeTutorial>();
    HeroTutorials::Lv0 = {lesson, &lesson->isShowingTutorial, &lesson->Count};
    auto* caster = Camera::main()->GetComponent<PhysicsRaycaster2D>();
    SwipeDetector* detector = SwipeDetector::instance();
    auto switchOn = [&] {
        caster->SetEnabled(true);
        detector->SetEnabled(true);
    };
    const Vector2 centre{540, 1300};

    Swipe(centre, centre + Vector2(-300, 0));  // step 0 waits for a tap: the swipe turns, nothing more
    EXPECT_EQ(lesson->Count, 0);
    EXPECT_LT(hero->transform()->localScale().x, 0);
    TapHero();
    EXPECT_EQ(lesson->Count, 1);
    EXPECT_FALSE(caster->enabled());
    EXPECT_FALSE(detector->enabled());
    switchOn();
    Swipe(centre, centre + Vector2(-300, 0));
    EXPECT_EQ(lesson->Count, 2);
    EXPECT_FALSE(detector->enabled());
    switchOn();
    lesson->Count = 3;
    Swipe(centre, centre + Vector2(300, 0));
    EXPECT_EQ(lesson->Count, 4);
    switchOn();

    // The lever lesson: its first tap also switches the hero's trigger off.
    HeroTutorials::Lv0 = {};
    lesson->Count = 0;
    HeroTutorials::Lv1 = {lesson, &lesson->isShowingTutorial, &lesson->Count};
    TapHero();
    EXPECT_EQ(lesson->Count, 1);
    EXPECT_FALSE(hero->_capsuleCollider2DTrigger->enabled());
    switchOn();
    TapHero();
    EXPECT_EQ(lesson->Count, 1);  // steps 1 and 2 move on through the level
    lesson->Count = 3;
    TapHero();
    EXPECT_EQ(lesson->Count, 4);

    // A tutorial that has gone is never touched.
    switchOn();
    Object::Destroy(lesson);
    t.Step();
    const bool wasRunning = hero->IsRun;
    TapHero();
    EXPECT_NE(hero->IsRun, wasRunning);
}

}  // namespace
}  // namespace tw::test
