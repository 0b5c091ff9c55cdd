// The stone platform that carries the hero standing on it and stops short of one standing under it.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/props/Rocks.h"
#include "tests/game/props/PropsFixture.h"

namespace tw::test {
namespace {

class StonePlatformTest : public PropsFixture {
protected:
    RockLv10* Stone(float barY) {
        auto* stone = Make("props/StonePlatform", {0, barY})->GetComponent<RockLv10>();
        stone->PossY1 = 0;    // up where it starts
        stone->PossY2 = -2;   // down: the bar's bottom on the floor
        stone->timeMove = 0.5f;
        return stone;
    }
};

TEST_F(StonePlatformTest, TheStoneStopsShortOfAHeroUnderItAndCarriesOneStandingOnIt) {
    struct Case {
        const char* what;
        float heroX;
        float heroY;
        bool down;      // the move asked for
        float stoneTo;  // where the bar's centre comes to rest, local y
        bool rides;
    };
    const Case cases[] = {
        {"coming down on the hero", 0, 0, true, -1.1f, false},
        {"coming down with nobody under it", 5, 0, true, -2.0f, false},
        {"going up with the hero on it", 0, 0.52f, false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor();
        RockLv10* stone = Stone(2.25f);  // the bar's centre at y 2.25, 2 above where it rests on the floor
        t.Step();
        if (!c.down) {  // start at the bottom: the bar's top at y 0.5
            stone->MovePoos(true);
            t.StepSeconds(1.5f);
        }
        HeroController* hero = Hero(c.heroX, c.heroY);
        t.Step(10);
        stone->MovePoos(c.down);
        t.StepSeconds(2.0f);
        const float barY = stone->bar->transform()->localPosition().y;
        if (c.stoneTo < -1.5f || c.stoneTo > -0.5f)
            EXPECT_NEAR(barY, c.stoneTo, 0.02f);
        else
            EXPECT_GT(barY, c.stoneTo) << "stopped above the hero's head";
        EXPECT_FALSE(hero->IsDie());
        EXPECT_EQ(hero->transform()->parent() == stone->bar->transform(), c.rides);
        if (c.rides) EXPECT_GT(hero->transform()->position().y, 2.4f);
    }
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

class RockSlideTest : public PropsFixture {};

TEST_F(RockSlideTest, TheRockTakesItsOwnTimePerUnitEachWayAndANewCallTakesOver) {
    auto* rock = Make("props/RockSlide", {0, 4})->GetComponent<RockLv8>();
    rock->PossY1 = 4;
    rock->PossY2 = 1;
    rock->timeMove1 = 0.2f;  // up: 0.6 s for the 3 units
    rock->timeMove2 = 1.0f;  // down: 3 s
    t.Step();
    struct Step {
        bool down;
        float after;
        float y;
    };
    const Step steps[] = {{true, 1.5f, 2.5f}, {false, 0.15f, 3.25f}, {false, 0.5f, 4.0f}, {true, 3.1f, 1.0f}};
    for (const Step& s : steps) {
        if (s.down)
            rock->MovePoos2();
        else
            rock->MovePoos1();
        t.StepSeconds(s.after);
        EXPECT_NEAR(rock->transform()->position().y, s.y, 0.06f) << (s.down ? "down" : "up") << " after " << s.after;
    }
}

}  // namespace
}  // namespace tw::test
