// The carrying bar: it carries the hero, stops dead where it is when the hero dies, and places by a
// fraction.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "game/props/Blocks.h"
#include "tests/game/props/PropsFixture.h"

namespace tw::test {
namespace {

// Moves the bar in two ways: a timed slide with the hero aboard, finished or cut short by his
// death, and direct placement by a fraction. Bar() gives both tests the same stops, out at 0 and
// in at 3, and a 3 s move, so a full slide covers one unit a second. BarX reads the moving child
// in local space, not the prop's root.
class CarryBarTest : public PropsFixture {
protected:
    Box_control_TrapLv30* Bar() {
        auto* bar = Make("props/CarryBar", {0, 0})->GetComponent<Box_control_TrapLv30>();
        bar->PossIn = 3;
        bar->PossOut = 0;
        bar->MoveTime = 3;
        return bar;
    }
    static float BarX(const Box_control_TrapLv30* bar) { return bar->Bar->transform()->localPosition().x; }
};

TEST_F(CarryBarTest, TheBarCarriesTheHeroAndStopsWhereItIsWhenTheHeroDies) {
    struct Case {
        float dieAfter;  // seconds into the move; negative: never
        float endX;
    };
    for (Case c : {Case{-1, 3}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(c.dieAfter);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Box_control_TrapLv30* bar = Bar();
        HeroController* hero = Hero(0, 0.25f);
        t.Step(10);
        EXPECT_EQ(hero->transform()->parent(), bar->Bar->transform()) << "standing on it, the hero rides";
        bar->ChangInOutBool(true);
        // Dying after 1.5 s leaves the bar at x 1.5; the 4 s that follow would take it to 3 if it
        // kept moving.
        if (c.dieAfter >= 0) {
            t.StepSeconds(c.dieAfter);
            hero->KillByTrap();
        }
        t.StepSeconds(4);
        EXPECT_NEAR(BarX(bar), c.endX, 0.1f);
        EXPECT_FALSE(bar->audioSource->isPlaying()) << "the slide sound stops with the bar";
    }
}

TEST_F(CarryBarTest, AFractionPlacesTheBarAtOnceClampedBetweenItsStops) {
    Box_control_TrapLv30* bar = Bar();
    t.Step();
    struct Case {
        float t;
        float x;
    };
    // The fraction runs from the in stop to the out stop: 0.5 gives 3 - 3 * 0.5 = 1.5, -1 clamps
    // to 0 and gives 3, 2 clamps to 1 and gives 0.
    for (Case c : {Case{0.5f, 1.5f}, Case{-1, 3}, Case{2, 0}}) {
        bar->ChangInOutFloat(c.t);
        EXPECT_NEAR(BarX(bar), c.x, 1e-5f) << c.t;
    }
    bar->ChangInOutFloat_TransY(0.5f);
    EXPECT_NEAR(bar->Bar->transform()->localPosition().y, 1.5f, 1e-5f);
    EXPECT_NEAR(BarX(bar), 0, 1e-5f) << "x stays where the last placement left it";
}

}  // namespace
}  // namespace tw::test
