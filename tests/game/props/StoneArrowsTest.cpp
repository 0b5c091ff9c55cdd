// Stone arrows fired by the level or by the hero coming into sight, and the hanging box whose rope
// an arrow cuts.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/props/StoneArrows.h"
#include "game/ropes/RopeBridge.h"
#include "tests/game/props/PropsFixture.h"

namespace tw::test {
namespace {

// Launches two kinds of stone arrow and follows them until they cut, miss or stick. One is fired
// by a direct call and must drop its box only if its path crosses the rope; the other watches for
// a hero and fires by itself. Each case starts from a reloaded scene, since a shot changes parents
// and bodies for good.
class StoneArrowsTest : public PropsFixture {};

TEST_F(StoneArrowsTest, AnArrowThroughTheRopeDropsTheBoxAndLetsTheRopeFallFree) {
    struct Case {
        const char* what;
        float arrowY;  // the arrow's flight height; the rope hangs from y 1 to y -0.4
        bool cut;
    };
    for (Case c : {Case{"through the rope", 0.3f, true}, Case{"over the hook", 1.6f, false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        GameObject* chain = Make("props/BoxChain", {0, 1});
        // Turned by -90 degrees, the launcher's up axis points along +x, so the arrow flies from x
        // -3 towards the rope at x 0.
        GameObject* launcher = Make("props/StoneArrowCut", {-3, c.arrowY}, -90);
        auto* arrow = launcher->GetComponentInChildren<Stone_arrowLv35>();
        auto* box = chain->GetComponent<BoxChainLv35>();
        ASSERT_TRUE(arrow && box);
        // The arrow is given its box in the missing case too, so there it is the flight height
        // alone that spares the rope.
        arrow->BoxChainLv35 = box;
        t.Step(5);
        Rigidbody2D* crate = box->BoxControl.Get();
        EXPECT_EQ(crate->bodyType(), RigidbodyType2D::Kinematic) << "held still until cut";
        const float restY = crate->transform()->position().y;

        arrow->AddForce();
        EXPECT_EQ(arrow->transform()->parent(), nullptr) << "the arrow leaves its launcher";
        t.StepSeconds(1.0f);
        EXPECT_GT(arrow->transform()->position().x, 2.0f) << "it flies on through";
        // These checks compare with the cut flag, so a miss must leave the crate kinematic,
        // parented, tied to the rope's end and at its height.
        EXPECT_EQ(crate->bodyType() == RigidbodyType2D::Dynamic, c.cut);
        EXPECT_EQ(crate->transform()->parent() == nullptr, c.cut);
        EXPECT_EQ(box->RopeBridge->EndPoint == nullptr, c.cut);
        EXPECT_EQ(crate->transform()->position().y < restY - 1, c.cut) << "the box falls";
    }
}

TEST_F(StoneArrowsTest, ASentryArrowFiresOnlyAtAHeroInItsSightAndSticksInTheGround) {
    struct Case {
        float heroX;  // the sentry at x 3 looks 3 units to the left
        bool fires;
    };
    // The sight covers x 0 to 3: a hero at 1 is inside, -1.5 is beyond its reach and 4 is behind
    // the sentry.
    for (Case c : {Case{1.0f, true}, Case{-1.5f, false}, Case{4.0f, false}}) {
        SCOPED_TRACE(c.heroX);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor();
        // The wall stands past the hero on the arrow's path, its near face at x -2.8, so the arrow
        // has to go through him to stick there.
        GameObject* wall = Solid("Wall", {-3, 1}, {0.4f, 4});
        auto* arrow = Make("props/StoneArrowSentry", {3.25f, 0.3f}, 90)->GetComponentInChildren<Stone_arrowLv104>();
        ASSERT_NE(arrow, nullptr);
        HeroController* hero = Hero(c.heroX);
        t.Step(3);
        EXPECT_EQ(arrow->isHit, c.fires);
        if (!c.fires) {
            EXPECT_NE(arrow->transform()->parent(), nullptr) << "still in its launcher";
            continue;
        }
        t.StepSeconds(1.5f);
        EXPECT_TRUE(hero->IsDie()) << "the arrow is a trap";
        EXPECT_EQ(arrow->transform()->parent(), wall->transform()) << "stuck in the wall";
        // Being the wall's child does not prove the arrow has stopped, so its x is compared again
        // half a second later.
        const Vector3 stuck = arrow->transform()->position();
        t.StepSeconds(0.5f);
        EXPECT_NEAR(arrow->transform()->position().x, stuck.x, 1e-4f);
    }
}

}  // namespace
}  // namespace tw::test
