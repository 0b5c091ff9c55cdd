// Rising fire traps and the timers that make them take turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/props/FireTraps.h"
#include "tests/game/props/PropsFixture.h"

namespace tw::test {
namespace {

// Runs rising fire traps under group timers, under a hero's touch and through a move into the
// ground, and reads whether they burn. A trap counts as burning only when its fire box and its
// effect are both active. Turns are sampled in their middle, 1.5 s in and then every 3 s, which
// keeps each sample well away from a switch. A sample is a string with one letter per trap.
class FireTrapsTest : public PropsFixture {
protected:
    TrapFireLv76* Trap(float x) { return Make("props/FireTrapRising", {x, 0})->GetComponent<TrapFireLv76>(); }
    static bool Burning(const TrapFireLv76* trap) { return trap->BoxFire->activeSelf() && trap->FxFire->activeSelf(); }
    // Which traps burn at the middle of each of the next `turns` 3-second turns.
    std::vector<std::string> Turns(const std::vector<TrapFireLv76*>& traps, int turns) {
        std::vector<std::string> seen;
        t.StepSeconds(1.5f);
        for (int i = 0; i < turns; ++i) {
            std::string burning;
            for (const TrapFireLv76* trap : traps) burning += Burning(trap) ? "F" : "-";
            seen.push_back(burning);
            // This wait also follows the last sample, so a call with 4 turns returns 13.5 s after
            // it began, in the middle of the fifth turn.
            t.StepSeconds(3.0f);
        }
        return seen;
    }
};

TEST_F(FireTrapsTest, TwoTrapsTakeTurnsFirstOneFirstAndStopOnceTheLevelIsDecided) {
    struct Case {
        const char* what;
        int killAfterTurns;  // the hero dies after this many turns; -1: never
        std::vector<std::string> turns;
    };
    const std::vector<Case> cases = {
        {"the hero lives", -1, {"F-", "-F", "F-", "-F"}},
        {"the hero dies after two turns", 2, {"F-", "-F", "-F", "-F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor();
        // At x -5 the hero is away from both traps, which his touch could light, so only the timer
        // decides who burns.
        HeroController* hero = Hero(-5);
        TrapFireLv76* a = Trap(-1);
        TrapFireLv76* b = Trap(1);
        auto* group = GameObject::Create("Timer")->AddComponent<GroupFireLv141>();
        // Both traps are set before time moves on, so the timer's first turn already has them.
        group->Trap1 = a;
        group->Trap2 = b;
        std::vector<std::string> seen;
        t.StepSeconds(1.5f);
        for (int i = 0; i < 4; ++i) {
            seen.push_back(std::string(Burning(a) ? "F" : "-") + (Burning(b) ? "F" : "-"));
            // The kill comes right after a sample, in mid-turn, which is why this loop is written
            // out instead of calling Turns. With 2 it falls at 4.5 s while the second trap burns,
            // and the last two samples keep that picture, "-F".
            if (i + 1 == c.killAfterTurns) hero->KillByTrap();
            t.StepSeconds(3.0f);
        }
        EXPECT_EQ(seen, c.turns);
    }
}

TEST_F(FireTrapsTest, ALoneTrapBurnsAndRestsByTurnsWhateverTheHeroDoesUntilItsTimerGoes) {
    Floor();
    HeroController* hero = Hero(-5);
    TrapFireLv76* trap = Trap(0);
    GameObject* timer = GameObject::Create("Timer");
    timer->AddComponent<GroupFire153>()->Trap1 = trap;
    // The hero is dead before the first turn, yet the trap must go on alternating, unlike the pair
    // above, which freezes when he dies.
    hero->KillByTrap();
    EXPECT_EQ(Turns({trap}, 4), (std::vector<std::string>{"F", "-", "F", "-"}));
    Object::Destroy(timer);
    t.Step();
    const bool at = Burning(trap);
    t.StepSeconds(6.5f);
    EXPECT_EQ(Burning(trap), at) << "the timer goes with its object";
}

TEST_F(FireTrapsTest, AHeroLightsATrapThatIsOutOfTheGroundAndBuriedTrapsStayCold) {
    struct Case {
        bool out;
        bool lit;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.out);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor();
        TrapFireLv76* trap = Trap(0);
        // The trap stands in the same place in both cases, so only this flag decides whether the
        // hero's touch lights it.
        trap->isShow = c.out;
        HeroController* hero = Hero(0, 0.05f);
        t.Step(3);
        EXPECT_EQ(Burning(trap), c.lit);
        EXPECT_EQ(hero->IsDie(), c.lit);
    }
}

TEST_F(FireTrapsTest, SinkingIntoTheGroundPutsTheFireOutAndRisingLetsItBurnAgain) {
    Floor();
    TrapFireLv76* trap = Trap(0);
    Rigidbody2D* lift = trap->gameObject()->AddComponent<Rigidbody2D>();  // as on a moving bar
    // Kinematic keeps gravity off the trap, so only the SetPosition calls below move it.
    lift->SetBodyType(RigidbodyType2D::Kinematic);
    trap->isShow = true;
    // The fire is lit first, so finding it out later shows that the sinking put it out.
    trap->OnChangeDragonAttack(true);
    t.Step();
    trap->transform()->SetPosition({0, -0.6f, 0});
    t.Step(3);
    EXPECT_FALSE(trap->isShow);
    EXPECT_FALSE(Burning(trap));
    trap->transform()->SetPosition({0, 0, 0});
    t.Step(3);
    EXPECT_TRUE(trap->isShow);
    EXPECT_FALSE(Burning(trap)) << "out again, it waits for the hero or the level";
}

}  // namespace
}  // namespace tw::test
