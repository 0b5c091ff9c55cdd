// Timers that keep bars and chains going, the moving bridge's stops, the grabbable boxes, and the
// blocks and bars placed by a fraction.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/mechanisms/BarInOut.h"
#include "game/mechanisms/RotationAngleController.h"
#include "game/mechanisms/TankChain.h"
#include "game/props/Blocks.h"
#include "game/props/GroupTimers.h"
#include "game/props/RopeBridgeLv84.h"
#include "game/props/Rocks.h"
#include "game/props/WoodBoxes.h"
#include "tests/game/props/PropsFixture.h"

namespace tw::test {
namespace {

// Steps timers, a moving bridge, grabbed boxes and props placed by fraction or angle to chosen
// moments and reads their state there. Bar() builds a bare bar without a prefab, and Served()
// packs the last request of several bars into one string, so a table row holds the state of a
// whole timer group. Row times count from the timer's start, and each loop steps only the
// difference from the row before, so rows must stay in rising order.
class TimersAndBoxesTest : public PropsFixture {
protected:
    static BarInOut* Bar(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        GameObject* bar = GameObject::Create("Bar", root->transform());
        auto* b = root->AddComponent<BarInOut>();
        b->Bar = bar;
        return b;
    }
    // The last request each bar served: I(n), O(ut), or - for none yet.
    static std::string Served(const std::vector<BarInOut*>& bars) {
        std::string s;
        // isFirtClick is tested first because isClick tells nothing until a request has come in.
        for (const BarInOut* b : bars) s += !b->isFirtClick ? '-' : b->isClick ? 'I' : 'O';
        return s;
    }
};

TEST_F(TimersAndBoxesTest, ThreeBarsRunOnTheirOwnPeriodsFromTheStart) {
    std::vector<BarInOut*> bars = {Bar("One"), Bar("Two"), Bar("Three")};
    auto* group = GameObject::Create("Timer")->AddComponent<GroupStoneMoveLv144>();
    group->BarInOut1 = bars[0];
    group->BarInOut2 = bars[1];
    group->BarInOut3 = bars[2];
    struct At {
        float time;
        const char* served;
    };
    // Read each column downwards for one bar. The first switches by 4.3 s and again by 8.4 s, the
    // second between 4.3 and 4.8 s and again by 9.4 s, the third once, between 4.8 and 5.3 s. The
    // second bar begins with an in request, the others with an out.
    const At table[] = {{0.1f, "OIO"}, {4.3f, "IIO"}, {4.8f, "IOO"}, {5.3f, "IOI"}, {8.4f, "OOI"}, {9.4f, "OII"}};
    float now = 0;
    for (const At& at : table) {
        t.StepSeconds(at.time - now);
        now = at.time;
        EXPECT_EQ(Served(bars), at.served) << "at " << at.time << " s";
    }
}

TEST_F(TimersAndBoxesTest, TwoConveyorGroupsSwitchFiveSecondsApartTheSecondTwoLaterUntilTheTimerGoes) {
    std::vector<BarInOut*> bars = {Bar("One"), Bar("Two")};
    GameObject* timer = GameObject::Create("Timer");
    auto* group = timer->AddComponent<GroupBoxLv234>();
    auto* chain = GameObject::Create("Chain")->AddComponent<TankChain>();
    auto* rotator = GameObject::Create("Gear")->AddComponent<RotationAngleController>();
    group->BarInOut1 = bars[0];
    group->BarInOut2 = bars[1];
    // Only the first group gets a chain and a gear, so their flags must change together with the
    // first bar and stay put when the second one switches.
    group->tankChain1 = chain;
    group->rotationAngleController1 = {rotator};
    struct At {
        float time;
        const char* served;
        bool chainAndGear;  // the chain's and the rotator's last run
    };
    // The second bar has had no request at 0.1 s, hence the dash, and gets its first at about 2 s.
    // The first group switches at about 5 s and the second at about 7 s.
    const At table[] = {{0.1f, "O-", false}, {2.1f, "OO", false}, {5.1f, "IO", true}, {7.1f, "II", true}};
    float now = 0;
    for (const At& at : table) {
        t.StepSeconds(at.time - now);
        now = at.time;
        SCOPED_TRACE(at.time);
        EXPECT_EQ(Served(bars), at.served);
        EXPECT_EQ(chain->isClick, at.chainAndGear);
        EXPECT_EQ(rotator->isClick, at.chainAndGear);
    }
    Object::Destroy(timer);
    // The timer goes at 7.1 s, and these 6 s run past 10 and 12 s, when the two groups would have
    // switched back to O.
    t.StepSeconds(6);
    EXPECT_EQ(Served(bars), "II") << "no switching once the timer's object is gone";
}

TEST_F(TimersAndBoxesTest, TheBridgeGoesToEachStopInTurnAndWrapsAround) {
    GameObject* root = Make("props/MovingBridge", {-1, 0});
    auto* bridge = root->GetComponent<RopeBridgeLv84>();
    // The bridge already stands at the first stop, so the first call goes to the second, 1, and
    // the third call wraps back to -1.
    bridge->Poss = {-1, 1, 2.5f};
    bridge->Speed = 3;
    t.Step();
    for (float stop : {1.0f, 2.5f, -1.0f, 1.0f}) {
        bridge->MoveToPoss();
        t.StepSeconds(0.2f);
        const float early = root->transform()->position().x;
        // Measured 0.2 s after the call, so a bridge set straight onto its stop would fail here.
        EXPECT_GT(std::abs(early - stop), 0.05f) << "it eases in, it does not jump";
        t.StepSeconds(5);
        EXPECT_NEAR(root->transform()->position().x, stop, 1e-3f);
        EXPECT_FALSE(bridge->audioSource->isPlaying()) << "quiet once it arrives";
    }
    bridge->MoveToPoss();
    t.StepSeconds(0.3f);
    // The bridge stood at 1 and was on its way to 2.5. The second call moves on to the following
    // stop, -1, though 2.5 was never reached.
    bridge->MoveToPoss();  // a new call takes over: towards the stop after
    t.StepSeconds(6);
    EXPECT_NEAR(root->transform()->position().x, -1.0f, 1e-3f);
}

TEST_F(TimersAndBoxesTest, AGrabbedBoxIsHeldStillAndLetGoItFallsFromTheRoot) {
    struct Case {
        const char* templ;
        bool collidesWhileHeld;
    };
    // The two kinds differ while held: the first has its collider switched off, the second keeps
    // it on. Both are driven through LockedObject, so the same steps serve them.
    for (Case c : {Case{"props/WoodBoxGrab", false}, Case{"props/WoodCrate", true}}) {
        SCOPED_TRACE(c.templ);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        GameObject* claw = GameObject::Create("Claw");
        claw->transform()->SetPosition({0, 3, 0});
        GameObject* box = Make(c.templ, {0, 3});
        auto* locked = box->GetComponent<LockedObject>();
        auto* body = box->GetComponent<Rigidbody2D>();
        t.Step();
        // Passing true keeps the box's place in the world when it becomes the claw's child.
        box->transform()->SetParent(claw->transform(), true);
        locked->LockObject();
        // The box was free for a step before it was locked and may have dropped a little, so the
        // height to hold is measured here and not taken as 3.
        const float heldAt = box->transform()->position().y;
        t.StepSeconds(0.5f);
        EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
        EXPECT_NEAR(box->transform()->position().y, heldAt, 1e-4f) << "held where the claw holds it";
        EXPECT_EQ(box->GetComponent<Collider2D>()->enabled(), c.collidesWhileHeld);
        // Only a box with this component has the flag; for the other kind the check is skipped.
        if (auto* wood = box->GetComponent<WoodBoxLv84>()) EXPECT_TRUE(wood->isLock);
        locked->UnLockObject();
        t.StepSeconds(0.5f);
        // Letting go must also undo the parenting, or the box would stay tied to the claw while it
        // falls.
        EXPECT_EQ(box->transform()->parent(), nullptr);
        EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
        EXPECT_TRUE(box->GetComponent<Collider2D>()->enabled());
        EXPECT_LT(box->transform()->position().y, 2.5f) << "it falls";
        if (auto* wood = box->GetComponent<WoodBoxLv84>()) EXPECT_FALSE(wood->isLock);
    }
}

TEST_F(TimersAndBoxesTest, FractionsPlaceTheStoneBarAndSetTheRockBallsRopeClamped) {
    auto* bar = Make("props/StoneBar", {0, 0})->GetComponent<RockLv14>();
    bar->PossY1 = -1;
    bar->PossY2 = 2;
    auto* ball = Make("props/RockBallRope", {3, 4})->GetComponent<RockBallLv43>();
    t.Step();
    struct Case {
        float t;
        float barY;
        float rope;
    };
    // The bar's height is -1 + 3t and the rope's length 1 + 2t, so 0.5 gives 0.5 and 2. Fractions
    // of -3 and 7 clamp to 0 and 1 and give the end values. The test sets the bar's stops but not
    // the rope's range, so the rope column depends on the prop's own values.
    for (Case c : {Case{0, -1, 1}, Case{0.5f, 0.5f, 2}, Case{1, 2, 3}, Case{-3, -1, 1}, Case{7, 2, 3}}) {
        SCOPED_TRACE(c.t);
        bar->MovePoosFloat(c.t);
        ball->ChangDistanceJoint2DFloat(c.t);
        EXPECT_NEAR(bar->bar->transform()->localPosition().y, c.barY, 1e-5f);
        EXPECT_NEAR(ball->distanceJoint2D->distance(), c.rope, 1e-5f);
        EXPECT_TRUE(ball->distanceJoint2D->enableCollision());
    }
}

TEST_F(TimersAndBoxesTest, TheTiltingBlockTurnsToEitherAngleAndANewCallTakesOver) {
    auto* block = Make("props/TiltBlock", {0, 0})->GetComponent<TriBlockLv10>();
    block->Angle1 = 0;
    block->Angle2 = 30;
    block->timeMove = 0.5f;
    t.Step();
    auto angle = [&] { return block->Elevator->transform()->localEulerAngles().z; };
    // False turns the block to Angle2 and true to Angle1.
    block->ChangeAngleDone(false);
    t.StepSeconds(0.25f);
    // Halfway through the 0.5 s move the block is at half of 30 degrees; the wide tolerance leaves
    // room for the step size.
    EXPECT_NEAR(angle(), 15, 1.5f);
    // Called in mid-turn at about 15 degrees. The 0.6 s below outlast a whole move, so if the
    // first turn were still running it would pull the block away from 0.
    block->ChangeAngleDone(true);
    t.StepSeconds(0.6f);
    EXPECT_NEAR(angle(), 0, 0.01f);
    block->ChangeAngleDone(false);
    t.StepSeconds(0.6f);
    EXPECT_NEAR(angle(), 30, 0.01f);
}

}  // namespace
}  // namespace tw::test
