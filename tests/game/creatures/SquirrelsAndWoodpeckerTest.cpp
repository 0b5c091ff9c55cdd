// The squirrels, the drifting bough and the woodpecker, through their templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameConfig.h"
#include "game/creatures/Squirrels.h"
#include "game/creatures/Woodpecker.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

// Checks a squirrel that dashes to a chestnut, one that runs when told, a bough that drifts with a
// load, and a woodpecker that hops on a timer. Each creature comes from its template, gets its
// targets and speeds through public fields or calls, and is then stepped through time. Positions
// are compared with distances worked out by hand. The animation on track 0 shows which phase a
// creature is in.
class SquirrelsAndWoodpeckerTest : public MainSceneFixture {
protected:
    static GameObject* Make(const std::string& templ, Vector2 at) {
        return Instantiate(Prefab{"prefabs/creatures/" + templ}, {at.x, at.y, 0}, Quaternion::identity());
    }
    static void Floor() {
        GameObject* go = GameObject::Create("Floor");
        go->SetTag(std::string(GameConfig::Ground));
        go->SetLayer(6);
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    }
    static std::string Playing(SkeletonAnimation* s) {
        TrackEntry e = s->state().GetCurrent(0);
        return e ? e.AnimationName() : "";
    }
};

TEST_F(SquirrelsAndWoodpeckerTest, ASquirrelDashesToItsChestnutInItsTimeAndTakesIt) {
    auto* squirrel = Make("Squirrel", {-2, 0})->GetComponent<SquirrelLv272>();
    GameObject* nut = GameObject::Create("Chestnut");
    nut->transform()->SetPosition({2, 0, 0});
    squirrel->ChestNut = nut->transform();
    squirrel->Speed = 2;
    t.Step();
    squirrel->SquirrelRun();
    EXPECT_EQ(Playing(squirrel->_skeletonAnimation.Get()), "run");
    // The trip from x -2 to 2 is four units in 2 s, so after one second the squirrel is at x 0 and
    // the chestnut is still there.
    t.StepSeconds(1);
    EXPECT_NEAR(squirrel->transform()->position().x, 0, 0.05f);
    EXPECT_TRUE(nut->activeSelf());
    t.StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(squirrel->transform()->position().x, 2);
    EXPECT_FALSE(nut->activeSelf());
    EXPECT_EQ(Playing(squirrel->_skeletonAnimation.Get()), "nibble");
}

TEST_F(SquirrelsAndWoodpeckerTest, ARunningSquirrelStaysUntilToldThenRunsTheWayItFacesAtItsSpeed) {
    Floor();
    GameObject* go = Make("RunningSquirrel", {0, 0.05f});
    // Mirrored, so it faces left: at speed 3 it should be near x -3 after one second.
    go->transform()->SetLocalScale({-1, 1, 1});
    auto* squirrel = go->GetComponent<SquirrelLv96>();
    t.StepSeconds(1);
    EXPECT_NEAR(go->transform()->position().x, 0, 0.01f) << "still until told";
    squirrel->SquirrelIsRun();
    squirrel->SquirrelSpeed(3);
    t.StepSeconds(1);
    EXPECT_NEAR(go->transform()->position().x, -3, 0.15f);
    EXPECT_EQ(Playing(squirrel->_skeletonAnimation.Get()), "run");
}

TEST_F(SquirrelsAndWoodpeckerTest, ABoughKeepsItsVelocityAndCarriesWhatStandsOnIt) {
    GameObject* bough = Make("Bough", {0, 0});
    bough->GetComponent<boughLv272>()->SpeedMove = {0.5f, 0};
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({0, 0.4f, 0});
    // An ordinary body with nothing tying it to the bough, so only contact can move it along.
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
    t.StepSeconds(2);
    // Half a unit a second for 2 s gives x 1. The box is allowed more error because it may slip.
    EXPECT_NEAR(bough->transform()->position().x, 1, 0.05f);
    EXPECT_NEAR(box->transform()->position().x, 1, 0.2f) << "friction carries it along";
}

// Perches at local x −1 (PossIn, facing +x) and +1; 2 s to the first hop, then one every 5 s.
TEST_F(SquirrelsAndWoodpeckerTest, TheWoodpeckerHopsBetweenItsPerchesOnItsOwnTimer) {
    GameObject* go = Make("Woodpecker", {-1, 0});
    auto* bird = go->GetComponent<WoodpeckerAnimController>();
    bird->PossIn = -1;
    bird->PossOut = 1;
    struct Check {
        float at;
        float x;
        float facing;
    };
    float now = 0;
    // Hops start at 2, 7 and 12 s. The checks at 1.9 and 6.9 fall just before a hop and the others
    // half a second after one, when the bird must have landed and turned round.
    for (Check c : {Check{1.9f, -1, 1}, Check{2.5f, 1, -1}, Check{6.9f, 1, -1}, Check{7.5f, -1, 1},
                    Check{12.5f, 1, -1}}) {
        // The table holds times from the start, so only the difference from the last check is
        // stepped.
        t.StepSeconds(c.at - now);
        now = c.at;
        EXPECT_FLOAT_EQ(go->transform()->localPosition().x, c.x) << c.at;
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.facing) << c.at;
        EXPECT_EQ(Playing(bird->skeletonAnimation.Get()), "idle") << "landed and knocking at " << c.at;
    }
}

}  // namespace
}  // namespace tw::test
