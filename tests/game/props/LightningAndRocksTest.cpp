// The two-pole lightning, the rock chute and its limit, and the light that goes with the hero.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "game/props/LightLv191.h"
#include "game/props/LightTrapLv82.h"
#include "game/props/Rocks.h"
#include "tests/game/props/PropsFixture.h"

namespace tw::test {
namespace {

// Covers three separate props: a lightning trap switched on and off, a chute that copies rocks
// from a template up to a limit, and a light that joins the hero. Each test builds its prop from a
// prefab and reads the outcome from the scene's objects. RootsNamed counts only active objects at
// the top of the scene, so it finds the dropped rocks but not an inactive template.
class LightningAndRocksTest : public PropsFixture {
protected:
    static int RootsNamed(const std::string& name) {
        int n = 0;
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            n += root->name() == name && root->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LightningAndRocksTest, TheLightningSwitchesPolesBoltAndHumTogetherAndKillsOnlyWhileOn) {
    Floor();
    auto* trap = Make("props/LightningTrap", {1, 0})->GetComponent<LightTrapLv82>();
    t.Step();
    struct Step {
        const char* what;
        int call;  // 0: ChangeOnOff(false), 1: ChangeOnOff(true), 2: toggle
        bool on;
    };
    // Compares the bolt and both poles with one expected state, so a part that lags behind the
    // others fails. The On animation loops and the Off one plays once, so the loop flag follows
    // the state too. Sound is expected either way.
    auto check = [&](bool on) {
        EXPECT_EQ(trap->Light->activeSelf(), on);
        EXPECT_EQ(trap->_audioSource->isPlaying(), true) << "the hum, or the switch-off crackle";
        for (SkeletonAnimation* pole : {trap->Top.Get(), trap->Bot.Get()}) {
            TrackEntry now = pole->state().GetCurrent(0);
            EXPECT_EQ(now.AnimationName(), on ? "On" : "Off");
            EXPECT_EQ(now.Loop(), on);
        }
    };
    check(true);  // PlayAwake
    // The trap starts on, and each call asks for the opposite of the current state, so a call that
    // did nothing would be noticed. The last one leaves it on, which the hero's death below relies
    // on.
    for (Step s : {Step{"off", 0, false}, Step{"toggle", 2, true}, Step{"toggle back", 2, false}, Step{"on", 1, true}}) {
        SCOPED_TRACE(s.what);
        if (s.call == 2)
            trap->ChangeOnOff();
        else
            trap->ChangeOnOff(s.call == 1);
        t.Step();
        check(s.on);
    }
    HeroController* hero = Hero(1);
    t.Step(3);
    EXPECT_TRUE(hero->IsDie()) << "walking into the bolt";
    EXPECT_EQ(hero->HeroState, HeroState::Die_By_Lightning);
}

TEST_F(LightningAndRocksTest, TheChuteDropsRocksNearItsMouthUpToItsLimit) {
    struct Case {
        int max;
        int calls;
        int rocks;
    };
    // The expected count is the smaller of limit and calls: 3 calls with a limit of 1 give 1, 2
    // calls with a limit of 3 give 2, and a limit of 0 gives none.
    for (Case c : {Case{1, 3, 1}, Case{3, 2, 2}, Case{0, 2, 0}}) {
        SCOPED_TRACE(c.max);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        GameObject* chute = Make("props/RockChute", {0, 2});
        auto* spawner = chute->GetComponent<SpawnRockLv187>();
        spawner->CountRockMax = c.max;
        for (int i = 0; i < c.calls; ++i) spawner->SpawnRock();
        EXPECT_EQ(spawner->CountRock, c.rocks);
        // The chute's own counter and the objects in the scene are checked separately, so neither
        // can drift from the other.
        EXPECT_EQ(RootsNamed("Rock"), c.rocks);
        // The template's position marks the mouth. No step runs between spawning and measuring, so
        // the rocks have not begun to fall and must lie within 0.1 of it.
        const Vector3 mouth = spawner->Rock->transform()->position();
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects()) {
            if (root->name() != "Rock") continue;
            const Vector3 p = root->transform()->position();
            EXPECT_LE((Vector2{p.x, p.y} - Vector2{mouth.x, mouth.y}).magnitude(), 0.1f + 1e-4f);
        }
        EXPECT_FALSE(spawner->Rock->activeSelf()) << "the template itself stays put";
    }
}

TEST_F(LightningAndRocksTest, TheLightJoinsTheHeroWhenThereIsOne) {
    for (bool withHero : {true, false}) {
        SCOPED_TRACE(withHero);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor();
        HeroController* hero = withHero ? Hero(-1) : nullptr;
        GameObject* light = Make("props/HeroLight", {-1, 0.5f});
        t.Step();
        EXPECT_EQ(light->transform()->parent(), hero ? hero->transform() : nullptr);
        if (!hero) continue;
        // Light and hero both start at x -1, so with no offset between them the light must end up
        // at the hero's new x.
        hero->transform()->SetPosition({2, 0, 0});
        t.Step();
        EXPECT_NEAR(light->transform()->position().x, 2, 1e-4f);
    }
}

}  // namespace
}  // namespace tw::test
