// Snails sent about and the pond fish, through their templates on the main scene's managers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameConfig.h"
#include "game/creatures/PondFish.h"
#include "game/creatures/Snails.h"
#include "game/hero/HeroController.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

// Sends snails to a spot and lets a pond fish take what comes over it, checking where each one is,
// which way it faces and which animation plays at chosen moments. Expected times add the half
// second a snail needs to leave its shell to the time it crawls. Most tests give an order, step to
// a point midway and then to just past the end. The pond tests share a fixture that builds the
// pond, a plank and a hero before each test.
constexpr int kGroundLayer = 6;

class SnailsAndFishTest : public MainSceneFixture {
protected:
    // Takes the height of the surface, not of the centre: for a top of 0.3 the one-unit box is
    // centred at y -0.2.
    static void Floor(float top) {
        GameObject* go = GameObject::Create("Floor");
        go->SetTag(std::string(GameConfig::Ground));
        go->SetLayer(kGroundLayer);
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    }
    static GameObject* Make(const std::string& templ, Vector2 at) {
        return Instantiate(Prefab{"prefabs/" + templ}, {at.x, at.y, 0}, Quaternion::identity());
    }
    // Reads track 0 only, and gives an empty string when that track has no entry.
    static std::string Playing(SkeletonAnimation* s) {
        TrackEntry e = s->state().GetCurrent(0);
        return e ? e.AnimationName() : "";
    }
    static float X(Component* c) { return c->transform()->localPosition().x; }
};

// The template's snail: "on" takes 0.5 s, then it crawls SpeedMove seconds a unit (1 s here).
TEST_F(SnailsAndFishTest, ASnailComesOutCrawlsAtItsSpeedAndGoesBackIntoItsShell) {
    struct Case {
        const char* name;
        float to;
        float facing;     // scale x once sent
        float midwayAt;   // seconds after the order
        float midwayX;
        float doneAt;     // seconds after the order when it is back in its shell
    };
    // At 1 s a unit, going right to x 2 takes 0.5 + 2 = 2.5 s, checked at 2.6; at 1.5 s it has
    // crawled for 1 s and is at x 1. Sent to its own x it has nothing to crawl, yet still comes
    // out, goes back in, and faces left.
    for (Case c : {Case{"right", 2, 1, 1.5f, 1, 2.6f}, Case{"left", -1, -1, 1.0f, -0.5f, 1.6f},
                   Case{"its own x", 0, -1, 0.3f, 0, 0.6f}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor(0);
        auto* snail = Make("creatures/Snail", {0, 0})->GetComponent<SnailLv11>();
        snail->SpeedMove = 1;
        t.Step();
        snail->SnailMoveX(c.to);
        // The turn is immediate: no step has run since the order.
        EXPECT_FLOAT_EQ(snail->transform()->localScale().x, c.facing);
        EXPECT_EQ(Playing(snail->skeletonAnimation.Get()), "on");
        t.StepSeconds(c.midwayAt);
        EXPECT_NEAR(X(snail), c.midwayX, 0.05f);
        // Times in the table count from the order, so only the remainder is stepped here.
        t.StepSeconds(c.doneAt - c.midwayAt);
        EXPECT_FLOAT_EQ(X(snail), c.to);
        EXPECT_EQ(Playing(snail->skeletonAnimation.Get()), "off");
    }
}

TEST_F(SnailsAndFishTest, ASnailSentAgainWhileCrawlingTurnsWhereItIsAndGoesOnlyToTheNewSpot) {
    Floor(0);
    auto* snail = Make("creatures/Snail", {0, 0})->GetComponent<SnailLv11>();
    snail->SpeedMove = 1;
    t.Step();
    snail->SnailMoveX(3);
    t.StepSeconds(1.5f);  // crawling, about x 1
    // Keeps the position actually reached, since stepping in frames may leave it slightly off 1
    // and the remaining time is worked out from it.
    const float there = X(snail);
    ASSERT_NEAR(there, 1, 0.05f);
    snail->SnailMoveX(-1);
    EXPECT_FLOAT_EQ(snail->transform()->localScale().x, -1);
    // Shorter than the 0.5 s of coming out, so the snail must not have moved yet.
    t.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(X(snail), there) << "it waits in place while coming out again";
    // The first 0.1 s ends the coming out, there + 1 is the distance to x -1 at one second a unit,
    // and the last 0.1 s is slack.
    t.StepSeconds(0.1f + (there + 1) + 0.1f);
    EXPECT_FLOAT_EQ(X(snail), -1) << "the first order is forgotten";
    EXPECT_EQ(Playing(snail->skeletonAnimation.Get()), "off");
    // Long enough for a leftover of the first order, towards x 3, to show itself.
    t.StepSeconds(2);
    EXPECT_FLOAT_EQ(X(snail), -1);
}

TEST_F(SnailsAndFishTest, ABodySnailCrawlsAtItsSpeedAndStopsWithinATenth) {
    Floor(0);
    GameObject* go = Make("creatures/CrawlingSnail", {0, 0.05f});
    auto* snail = go->GetComponent<SnailLv86>();
    ASSERT_TRUE(snail->_rigidbody2D) << "the template names its own body";
    // Here the number is units a second, unlike SpeedMove above: half a second at 2 brings the
    // snail from x 0 to -1.
    snail->Speed = 2;
    // Lets the snail settle on the floor from its start at y 0.05 before the order.
    t.StepSeconds(0.5f);
    snail->SnailMove(-3);
    t.StepSeconds(0.5f);
    EXPECT_NEAR(go->transform()->position().x, -1, 0.1f);
    EXPECT_LT(go->transform()->localScale().x, 0);
    // The two units left need about 1 s. The tolerance is wider than the tenth within which this
    // snail may stop.
    t.StepSeconds(2);
    EXPECT_NEAR(go->transform()->position().x, -3, 0.15f);
    EXPECT_EQ(Playing(snail->skeletonAnimation.Get()), "off");
}

// Marks at y 2 and y −1; each trip takes 3 s once the snail is out of its shell (0.5 s).
TEST_F(SnailsAndFishTest, ALiftSnailClimbsToEachMarkInThreeSecondsFacingItsWay) {
    auto* snail = Make("creatures/LiftSnail", {0, 0})->GetComponent<SnailLv12>();
    GameObject* up = GameObject::Create("Up");
    // Both marks stand at x 5 while the snail is at x 0, so any sideways pull towards a mark would
    // show in the x check below.
    up->transform()->SetPosition({5, 2, 0});
    GameObject* down = GameObject::Create("Down");
    down->transform()->SetPosition({5, -1, 0});
    snail->PossMove1 = up->transform();
    snail->PossMove2 = down->transform();
    t.Step();
    snail->SnailMove_1();
    EXPECT_FLOAT_EQ(snail->transform()->localScale().x, 1);
    t.StepSeconds(0.5f + 1.5f);
    EXPECT_NEAR(snail->transform()->position().y, 1, 0.05f) << "halfway, linear";
    t.StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(snail->transform()->position().y, 2);
    EXPECT_FLOAT_EQ(snail->transform()->position().x, 0) << "only along y";
    snail->SnailMove_2();
    EXPECT_FLOAT_EQ(snail->transform()->localScale().x, -1);
    // This trip is three units long and the first was two, but both take 3 s: the time is fixed
    // and the speed varies.
    t.StepSeconds(3.6f);
    EXPECT_FLOAT_EQ(snail->transform()->position().y, -1);
}

TEST_F(SnailsAndFishTest, ALadySnailIdlesThroughItsListAtRandom) {
    auto* lady = Make("creatures/LadySnail", {0, 0})->GetComponent<LadySnail>();
    // Filled before the first step, so the snail has names to choose from when it starts.
    lady->LstIdle = {"idle", "move"};
    t.Step();
    const std::string first = Playing(lady->skeletonAnimation.Get());
    EXPECT_TRUE(first == "idle" || first == "move") << first;
    // Every queued one follows the one playing: over a while both names come up.
    bool sawIdle = false, sawMove = false;
    // The order is random, so the test asks only that both names turn up. With 1800 frames to
    // watch, a run of one name alone is very unlikely.
    for (int f = 0; f < 60 * 30; ++f) {
        t.Step();
        const std::string now = Playing(lady->skeletonAnimation.Get());
        sawIdle |= now == "idle";
        sawMove |= now == "move";
    }
    EXPECT_TRUE(sawIdle && sawMove);
}

// The pond: its check box over y 0.3 to 1.5 around x 0; a plank across it whose top is y 0.3.
class PondTest : public SnailsAndFishTest {
protected:
    // The base set-up comes first because it prepares the scene these objects go into. The hero
    // starts three units to the left, outside the check box, so that no test begins with a catch.
    void SetUp() override {
        SnailsAndFishTest::SetUp();
        Floor(0.3f);
        pond = Make("creatures/PondFish", {0, 0});
        fish = pond->transform()->Find("Fish")->gameObject();
        hero = Make("Hero", {-3, 0.3f})->GetComponent<HeroController>();
        t.Step();
    }
    void HeroOverThePond(float x) {
        // Just above the plank's top at 0.3. The few steps after it give physics time to report
        // the overlap.
        hero->transform()->SetPosition({x, 0.32f, 0});
        t.Step(3);
    }
    GameObject* pond = nullptr;
    GameObject* fish = nullptr;
    HeroController* hero = nullptr;
};

TEST_F(PondTest, AHeroOverThePondIsPulledUnderAndDrownsASecondLater) {
    EXPECT_FALSE(fish->activeSelf()) << "the fish waits out of sight";
    HeroOverThePond(0.3f);
    ASSERT_TRUE(fish->activeSelf());
    EXPECT_NEAR(fish->transform()->position().x, 0.5f, 0.01f) << "it rises just ahead of the hero";
    // The catch switches the hero off and hangs it on the fish, but does not kill it yet.
    EXPECT_FALSE(hero->gameObject()->activeSelf());
    EXPECT_EQ(hero->transform()->parent(), fish->transform());
    EXPECT_FALSE(hero->IsDie());
    // Still short of the one-second delay; the 0.2 s below takes it past.
    t.StepSeconds(0.9f);
    EXPECT_FALSE(hero->IsDie());
    t.StepSeconds(0.2f);
    EXPECT_EQ(hero->HeroState, HeroState::Die_By_Lava);
    EXPECT_TRUE(hero->gameObject()->activeSelf());
    // The hero is released from the fish and switched on again when it dies.
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    EXPECT_NEAR(hero->transform()->position().x, 0.5f, 0.05f) << "left where the fish took it";
}

TEST_F(PondTest, ARockBallFallingInIsEatenAndTheHeroCrossesAfterIt) {
    GameObject* rock = Make("mechanisms/StoneBall", {-0.4f, 2.5f});
    t.StepSeconds(1.0f);
    ASSERT_TRUE(fish->activeSelf());
    EXPECT_FALSE(rock->activeSelf()) << "eaten";
    EXPECT_EQ(rock->transform()->parent(), fish->transform());
    HeroOverThePond(0.2f);
    // Twice the drowning delay, so a late catch would have been noticed.
    t.StepSeconds(2);
    EXPECT_FALSE(hero->IsDie()) << "the fish is full";
    EXPECT_TRUE(hero->gameObject()->activeSelf());
}

}  // namespace
}  // namespace tw::test
