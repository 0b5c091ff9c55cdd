// The bee swarm, the wandering creature and the thrown monster, each through its template in a
// small world on the main scene's managers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/flow/Tweens.h"
#include "engine/nav/NavArea.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/creatures/BeeGroup.h"
#include "game/creatures/MonsterBase.h"
#include "game/creatures/RandomMovePossBee.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/SpringDefault.h"
#include "game/ui/GamePopup.h"
#include "game/ui/UiManager.h"
#include "tests/game/mechanisms/MainSceneFixture.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

constexpr int kGroundLayer = 6;
constexpr float kFrame = 1.0f / 60.0f;

class CreaturesTest : public MainSceneFixture {
protected:
    static GameObject* Solid(const std::string& name, Vector2 at, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(std::string(GameConfig::Ground));
        go->SetLayer(kGroundLayer);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    static GameObject* Make(const std::string& templ, Vector2 at) {
        return Instantiate(Prefab{"prefabs/" + templ}, {at.x, at.y, 0}, Quaternion::identity());
    }
    // A floor whose top is y 0, a hero at `heroX` and a swarm over x 1 (its area spans x −0.3 to 2.3).
    HeroController* Stage(float heroX) {
        Solid("Floor", {0, -0.5f}, {14, 1});
        swarm = Make("creatures/BeeSwarm", {1, 1.2f})->GetComponent<BeeGroup>();
        hero = Make("Hero", {heroX, 0})->GetComponent<HeroController>();
        // One step lets the new objects go through their first frame before a test acts on them.
        t.Step();
        return hero;
    }
    static float X(const Component* c) { return c->transform()->position().x; }
    void PlaceHero(float x) {
        // Slightly above the floor's top at y 0, so the hero does not start out overlapping it.
        hero->transform()->SetPosition({x, 0.05f, 0});
        t.Step(3);  // at least one physics step, whose contacts start an attack
    }

    // Both are set by Stage and belong to the loaded scene, so after a reload they must not be
    // used until Stage has run again.
    BeeGroup* swarm = nullptr;
    HeroController* hero = nullptr;
};

TEST_F(CreaturesTest, FiveBeesLaunchNearestFirstATenthApartAndTheHeroDiesTwoAndAHalfSecondsAfterEntering) {
    Stage(-2.0f);
    std::vector<Vector3> home;
    for (auto& bee : swarm->bees) home.push_back(bee->transform()->position());
    hero->AutoRun();
    int frame = 0;
    // The cap of 600 frames, ten seconds, lets the test fail instead of hanging if the hero never
    // reaches the area.
    while (!swarm->Attacking() && frame < 600) {
        t.Step();
        ++frame;
    }
    ASSERT_TRUE(swarm->Attacking()) << "the hero walked into the area";
    EXPECT_TRUE(hero->IsLock);
    const Vector3 p = hero->transform()->position();

    // Launch times by bee, in the order of the swarm's list (sorted nearest first by the attack).
    std::vector<float> launched(home.size(), -1);
    std::vector<float> distance(home.size());
    // Measured only now, because the attack has just sorted the list: index i is from here on also
    // the bee's place in the launch order.
    for (size_t i = 0; i < home.size(); ++i) {
        // The list is sorted now: find each bee's home again by object.
        distance[i] = Vector3::Distance(swarm->bees[i]->transform()->position(), p);
    }
    float dieAt = -1;
    // Each pass looks first and steps afterwards, so f = 0 is the very frame in which the attack
    // was noticed. The limit of 200 frames, about 3.3 seconds, leaves room beyond the expected
    // 2.5.
    for (int f = 0; f < 200 && dieAt < 0; ++f) {
        // A bee counts as launched in the first frame in which its transform is being tweened. One
        // that never flies keeps -1 and fails the check on launch times.
        for (size_t i = 0; i < swarm->bees.size(); ++i)
            if (launched[i] < 0 && Tweens::IsTweening(swarm->bees[i]->transform())) launched[i] = f * kFrame;
        if (hero->IsDie()) dieAt = f * kFrame;
        t.Step();
    }
    for (size_t i = 1; i < distance.size(); ++i) EXPECT_LE(distance[i - 1], distance[i]) << "nearest first";
    // Bee 3, for example, is due at 0.3 seconds. The tolerance of one and a half frames, 0.025
    // seconds, is well below the gap of 0.1 between two bees, so a swapped or skipped launch
    // shows.
    for (size_t i = 0; i < launched.size(); ++i) EXPECT_NEAR(launched[i], 0.1f * i, 1.5f * kFrame) << i;
    EXPECT_NEAR(dieAt, 2.5f, 3 * kFrame);
    EXPECT_TRUE(hero->skeletonAnimation->gameObject()->activeSelf()) << "the body is shown again";
}

TEST_F(CreaturesTest, WhoIsStungAsTheHeroComesAndGoes) {
    struct Case {
        const char* name;
        bool shield;
        const char* control;   // "", "away" (GroupBeeOff before, GroupBeeOn after leaving), "return"
        bool stung;
    };
    // The last two cases differ only in where the hero is when the swarm comes back. At x 4 he has
    // left the area, which ends at 2.3, and is spared. At x 1 he is still inside and is stung,
    // although he entered while the bees were away.
    for (Case c : {Case{"walks in", false, "", true}, Case{"shielded", true, "", false},
                   Case{"passes while away", false, "away", false},
                   Case{"still inside when they return", false, "return", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Stage(-2.0f);
        const std::string control = c.control;
        if (c.shield) hero->ActiveShield();
        if (control != "") {
            // The swarm has to be away before the hero is put into its area, or his arrival would
            // start the attack at once.
            swarm->GroupBeeOff();
            t.Step(2);
        }
        PlaceHero(1.0f);
        t.StepSeconds(0.5f);
        if (control == "away") PlaceHero(4.0f);
        if (control != "") {
            swarm->GroupBeeOn();
            t.Step(2);
        }
        // Longer than the 2.5 seconds from the start of an attack to the death, so a hero alive
        // afterwards was not stung.
        t.StepSeconds(3.0f);
        EXPECT_EQ(hero->IsDie(), c.stung) << static_cast<int>(hero->HeroState);
    }
}

TEST_F(CreaturesTest, ARedButtonSendsTheBeesAwayFromOneToTenSecondsAfterThePress) {
    Stage(-2.0f);
    swarm->OnRedButtonOff();
    struct Check {
        float at;
        bool guarding;
    };
    float now = 0;
    // Times count from the press and come in pairs around the two limits, 1 and 10 seconds. Only
    // the difference is stepped each time: 0.9, 0.2, 8.8 and 0.2 seconds.
    for (Check c : {Check{0.9f, true}, Check{1.1f, false}, Check{9.9f, false}, Check{10.1f, true}}) {
        t.StepSeconds(c.at - now);
        now = c.at;
        // The swarm notices the hero through this box, so its enabled flag tells whether the bees
        // are on guard.
        EXPECT_EQ(swarm->boxCheckBee->enabled(), c.guarding) << c.at;
    }
}

TEST_F(CreaturesTest, AnAttackEndsWithoutAStingWhenTheHeroDiesOrWinsOtherwise) {
    for (const char* ending : {"dies", "wins"}) {
        SCOPED_TRACE(ending);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Stage(-2.0f);
        PlaceHero(1.0f);
        ASSERT_TRUE(swarm->Attacking());
        // Launches are a tenth of a second apart, so by now some bees are flying and others are
        // still waiting. Both have to be called off.
        t.StepSeconds(0.2f);  // mid-launch
        if (std::string(ending) == "dies") hero->KillByLava();
        else hero->StartSequence(hero->IEShowPanelWin());
        // Runs past the moment at which the sting would have killed the hero, 2.5 seconds after
        // the attack began.
        t.StepSeconds(3.0f);
        EXPECT_EQ(hero->IsDie(), std::string(ending) == "dies");
        // IsDie alone cannot tell the two deaths apart, but the state can: death by lava leaves a
        // value other than Die.
        EXPECT_NE(hero->HeroState, HeroState::Die) << "not killed by the bees";
        EXPECT_TRUE(hero->skeletonAnimation->gameObject()->activeSelf());
    }
}

// A walled box: the creature at the middle, waypoints left and right, one of them maybe in a wall.
TEST_F(CreaturesTest, AWanderingCreatureFacesItsWaypointAndTakesAnUnreachableOneAsReached) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        float facing;      // the scale x it turns to on its first choice
        bool moves;
    };
    // A creature at scale 1 looks left, so a waypoint on the right turns it to -1. The walled-in
    // case has two waypoints and either may be chosen first, so its 0 means that the facing is not
    // checked. Without waypoints the scale stays at 1.
    for (const Case& c : {Case{"right", {{2.5f, 0.4f}}, -1, true}, Case{"left", {{-2.5f, 0.4f}}, 1, true},
                          Case{"walled in", {{5.0f, 0.4f}, {-2.5f, 0.4f}}, 0, true},
                          Case{"no waypoints", {}, 1, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Solid("Floor", {0, -0.5f}, {8, 1});
        // Centred at x 5 with a width of 1.2, it covers 4.4 to 5.6.
        Solid("Wall", {5, 1}, {1.2f, 4});  // covers the waypoint at x 5
        GameObject* map = GameObject::Create("Nav");
        map->transform()->SetPosition({0, 0.5f, 0});
        auto* area = map->AddComponent<NavArea>();
        area->size = {12, 1};
        area->agentRadius = 0.2f;
        GameObject* creature = Make("creatures/WanderingMonster", {0, 0.4f});
        auto* wander = creature->GetComponent<RandomMovePossBee>();
        wander->WPoints = c.points;
        t.StepSeconds(2.1f);  // 1 s of start, 1 s of pause: the first choice is made
        if (c.facing != 0) EXPECT_EQ(creature->transform()->localScale().x, c.facing);
        // Adds up the size of each frame's move, because a creature that walks out and back could
        // end where it began and seem not to have moved.
        float travelled = 0, last = X(wander);
        for (int f = 0; f < 60 * 12; ++f) {
            t.Step();
            travelled += std::fabs(X(wander) - last);
            last = X(wander);
        }
        // The reachable waypoints are 2.5 units from the start, so a single full walk passes the
        // limit of 2. In the walled-in case this proves that the creature gave up on the point in
        // the wall and went on to the other one.
        EXPECT_EQ(travelled > 2.0f, c.moves) << travelled;
        // The wall's near face is at 4.4, so 4 leaves some room for the creature's own width.
        EXPECT_LT(X(wander), 4.0f) << "never inside the wall";
    }
}

TEST_F(CreaturesTest, AThrownMonsterTakesTheLaunchAndIsInAThrowForHalfASecondAfterTheLastOne) {
    GameObject* monster = Make("creatures/WanderingMonster", {0, 2});
    auto* small = monster->GetComponent<MonsterSmall>();
    t.Step();
    // The throw is made through the base type while the results are read from MonsterSmall, so the
    // base call has to reach the derived object's state.
    MonsterBase* base = small;
    base->MonsterJump({1, 5});
    EXPECT_TRUE(small->isJump);
    // Read before the next step, while gravity has not yet slowed the launch.
    EXPECT_FLOAT_EQ(small->body->velocity().y, 5);
    t.StepSeconds(0.3f);
    base->MonsterJump({1, 5});
    t.StepSeconds(0.4f);
    // 0.7 seconds after the first throw but only 0.4 after the second. Had the first one's half
    // second kept running, it would have ended the throw at 0.5.
    EXPECT_TRUE(small->isJump) << "the second throw started the half second again";
    t.StepSeconds(0.2f);
    // Now 0.6 seconds after the second throw, so its half second is over.
    EXPECT_FALSE(small->isJump);
}

TEST_F(CreaturesTest, ASpringThrowsTheMonsterStandingOnItWithItsLaunchVelocity) {
    Solid("Floor", {0, -0.5f}, {12, 1});
    GameObject* springObject = Instantiate(Prefab{"prefabs/mechanisms/Spring"}, {0, 0, 0}, Quaternion::identity());
    auto* spring = springObject->GetComponent<SpringDefault>();
    spring->MonsterLaunch = {2, 6};
    auto* onPad = Make("creatures/Monster", {0, 0.6f})->GetComponent<MonsterSmall>();
    auto* aside = Make("creatures/Monster", {3, 0.05f})->GetComponent<MonsterSmall>();
    // Time for the monster to drop from y 0.6 and come to rest on the pad before the spring fires.
    t.StepSeconds(1.0f);
    spring->SpringActive();
    // Checked without a step in between, so SpringActive has to throw the monster within the call
    // itself.
    EXPECT_TRUE(onPad->isJump);
    EXPECT_FALSE(aside->isJump) << "only the monster on the pad";
    t.StepSeconds(0.5f);
    // A sideways speed of 2 carries the monster about 1 unit in half a second, and 0.8 allows for
    // some loss.
    EXPECT_GT(X(onPad), 0.8f) << "thrown towards the launch";
}

TEST_F(CreaturesTest, AMonsterThatFallsIntoLavaOrFireBurnsWhereItIsCaughtAndIsGone) {
    // Both tags are tried on the same pool template, so the tag alone makes the difference between
    // the two rounds.
    for (std::string_view hazardTag : {GameConfig::Lava, GameConfig::Fire}) {
        SCOPED_TRACE(std::string(hazardTag));
        GameObject* hazard = Make("mechanisms/LavaPool", {0, 0});
        hazard->SetTag(std::string(hazardTag));
        auto* small = Make("creatures/Monster", {0, 1.5f})->GetComponent<MonsterSmall>();
        t.StepSeconds(0.6f);
        ASSERT_TRUE(small->isDie) << "caught on falling in";
        // Kept to show later that the burning monster neither sinks nor rises.
        const float caughtY = small->transform()->position().y;
        EXPECT_GT(caughtY, -0.3f) << "held at the surface, not sunk out of sight";
        // Without the refusal, the upward speed of 6 would carry the monster away from caughtY and
        // also fail the position check half a second later.
        small->MonsterJump({0, 6});
        EXPECT_FALSE(small->isJump) << "a burning monster is not thrown again";
        t.StepSeconds(0.5f);
        EXPECT_NEAR(small->transform()->position().y, caughtY, 0.01f);
        EXPECT_TRUE(small->gameObject()->activeSelf()) << "still burning on screen";
        t.StepSeconds(1.0f);
        EXPECT_FALSE(small->gameObject()->activeSelf()) << "removed once burnt";
        // The scene is not reloaded between the rounds, so the pool has to go. Otherwise the next
        // monster would fall into both pools at once, and the first tag could catch it in place of
        // the second. The step after it lets the removal take effect.
        Object::Destroy(hazard);
        t.Step();
    }
}

}  // namespace
}  // namespace tw::test
