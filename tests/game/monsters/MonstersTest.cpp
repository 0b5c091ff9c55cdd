// The level monsters and spiders through their templates, in a small world on the main scene's
// managers: what each sees and does about it, its bite, its deaths, its locks, the spawner's pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroState.h"
#include "game/monsters/GroundMonsters.h"
#include "game/monsters/MonsterLv53.h"
#include "game/monsters/PatrolMonsters.h"
#include "game/monsters/Spiders.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

constexpr int kGroundLayer = 6;

// Tests that loop over cases call Fresh, then Stage, then Make for each case, so no hero, monster
// or hazard carries over to the next one.
class MonstersTest : public MainSceneFixture {
protected:
    void Fresh() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
    }
    // The position is the box's centre. The layer is the ground layer whatever the tag, so an
    // untagged solid still shares it.
    static GameObject* Solid(const std::string& name, Vector2 at, Vector2 size, const char* tag = "Ground") {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->SetLayer(kGroundLayer);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    static GameObject* Hazard(const std::string& tag, Vector2 at) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({1.2f, 1.2f});
        // A trigger lets a body enter the hazard instead of being stopped at its edge.
        box->SetIsTrigger(true);
        return go;
    }
    static GameObject* Make(const std::string& templ, Vector2 at, float facing = 1) {
        GameObject* go = Instantiate(Prefab{"prefabs/monsters/" + templ}, {at.x, at.y, 0}, Quaternion::identity());
        // Facing is the sign of the x scale: −1 looks left, where most tests put the hero.
        go->transform()->SetLocalScale({facing, 1, 1});
        return go;
    }
    // A floor whose top is y 0 and a standing hero.
    HeroController* Stage(float heroX) {
        // The floor reaches from x −8 to 8, so the farthest hero, at −6.6, still stands on it.
        Solid("Floor", {0, -0.5f}, {16, 1});
        hero = Instantiate(Prefab{"prefabs/Hero"}, {heroX, 0, 0}, Quaternion::identity())->GetComponent<HeroController>();
        t.Step();
        return hero;
    }
    // Needs Stage first, because hero is null until then.
    void Win() {
        hero->StartSequence(hero->IEShowPanelWin());
        t.Step();
    }
    static float X(const Component* c) { return c->transform()->position().x; }

    HeroController* hero = nullptr;
};

TEST_F(MonstersTest, AGroundMonsterWalksAtTheHeroItSeesAndStandsForWhatItDoesNot) {
    struct Case {
        const char* name;
        const char* templ;
        float heroX;   // the monster stands at 0
        float facing;  // the monster's
        bool walks;
    };
    // The pairs bracket each sight range: MonsterLv129 sees at 4 but not at 6.6, MonsterLv68 at 4
    // but not at 5.6.
    for (Case c : {Case{"in sight", "MonsterLv129", -4, -1, true}, Case{"behind it", "MonsterLv129", -4, 1, false},
                   Case{"too far", "MonsterLv129", -6.6f, -1, false}, Case{"short sight", "MonsterLv68", -5.6f, -1, false},
                   Case{"short sight, near", "MonsterLv68", -4, -1, true},
                   Case{"patroller, in sight", "MonsterOnlyOneDirectLv174", -4, -1, true}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        Stage(c.heroX);
        auto* m = Make(c.templ, {0, 0}, c.facing)->GetComponent<GroundMonster>();
        t.StepSeconds(1.0f);
        EXPECT_EQ(m->isAutoMove, c.walks);
        // The hero is on the left, so walking means a falling x. The equality also fails a monster
        // that moves when it should stand.
        EXPECT_EQ(X(m) < -0.5f, c.walks) << X(m);
    }
}

TEST_F(MonstersTest, AWallInItsSightStopsOnlyTheMonsterThatCanLoseSight) {
    for (const char* templ : {"MonsterLv129", "MonsterLv115"}) {
        SCOPED_TRACE(templ);
        Fresh();
        Stage(-5);
        auto* m = Make(templ, {0, 0}, -1)->GetComponent<GroundMonster>();
        t.StepSeconds(0.3f);
        // The monster must be walking before the wall appears, or standing afterwards would prove
        // nothing.
        ASSERT_TRUE(m->isAutoMove);
        // The wall stands on the floor and is 2 high, between the hero at −5 and the monster,
        // which has only begun to walk from 0.
        Solid("Wall", {-1.5f, 1}, {0.3f, 2});
        t.StepSeconds(0.3f);
        EXPECT_EQ(m->isAutoMove, std::string(templ) == "MonsterLv115");
    }
}

TEST_F(MonstersTest, TheBiteAsTheHeroIsPlainShieldedDeadOrHasWon) {
    struct Case {
        const char* name;
        const char* templ;
        const char* hero;  // "plain", "shield", "dead", "won"
        // Off stands for "unchanged" here: the check then compares with the state recorded before
        // the monster was made.
        HeroState after;   // the hero's state 2.5 s after the touch
        bool monsterDone;  // the monster bit, or marked itself locked
    };
    for (Case c : {Case{"bites", "MonsterLv129", "plain", HeroState::Die_By_Monster, true},
                   Case{"shield holds", "MonsterLv129", "shield", HeroState::Off, false},
                   Case{"through the shield", "MonsterOnlyOneDirectLv174", "shield", HeroState::Die_By_Monster, true},
                   Case{"already dead", "MonsterLv129", "dead", HeroState::Die_By_Lava, true},
                   Case{"spider bites", "MonsterLv64", "plain", HeroState::Die_By_Spider, true},
                   Case{"spider and shield", "MonsterLv64", "shield", HeroState::Off, false},
                   Case{"patroller bites", "MonsterLv89", "plain", HeroState::Die_By_Monster, true}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        Stage(-1.2f);
        const std::string state = c.hero;  // the monster starts touching the hero
        if (state == "shield") hero->ActiveShield();
        if (state == "dead") hero->KillByLava();
        // Taken after the shield or the lava has been applied, so whatever state those set counts
        // as the starting one.
        const HeroState before = hero->HeroState;
        GameObject* m = Make(c.templ, {-0.7f, 0}, -1);
        // Longer than a whole bite, which ends between 2.1 and 2.3 s after it starts, so a kill
        // that comes only at the end is seen too.
        t.StepSeconds(2.5f);
        EXPECT_EQ(hero->HeroState, c.after == HeroState::Off ? before : c.after);
        // Templates without a GroundMonster component skip these checks, and monsterDone is not
        // read for them.
        if (auto* ground = m->GetComponent<GroundMonster>()) {
            EXPECT_EQ(ground->isAttack, c.monsterDone);
            // A monster that meets a dead hero locks itself, and the hero keeps his death by lava.
            if (state == "dead") EXPECT_TRUE(ground->isLock);
            if (state == "shield" && !c.monsterDone) EXPECT_TRUE(ground->isAutoMove) << "keeps walking";
        }
        EXPECT_TRUE(hero->skeletonAnimation->gameObject()->activeSelf()) << "the hero's body shows after the bite";
    }
}

TEST_F(MonstersTest, TheBiteHidesBothBodiesForItsLengthAndKillsAtItsStartOrItsEnd) {
    for (const char* templ : {"MonsterLv129", "MonsterOnlyOneDirectLv174"}) {
        SCOPED_TRACE(templ);
        Fresh();
        Stage(-1.2f);
        auto* m = Make(templ, {0, 0}, -1)->GetComponent<GroundMonster>();
        // Steps one frame at a time, up to 120, so that the times below count from the frame the
        // bite began.
        int frames = 0;
        while (!m->isAttack && frames++ < 120) t.Step();
        ASSERT_TRUE(m->isAttack);
        EXPECT_FALSE(m->skeletonAnimation->gameObject()->activeSelf());
        EXPECT_FALSE(hero->skeletonAnimation->gameObject()->activeSelf());
        EXPECT_TRUE(hero->IsLock);
        // MonsterLv129 kills at once. The other template leaves the hero alive, though locked and
        // hidden, until its bite is over.
        EXPECT_EQ(LosesTheLevel(hero->HeroState), std::string(templ) == "MonsterLv129") << "killed as the bite starts";
        t.StepSeconds(2.1f);
        EXPECT_FALSE(m->skeletonAnimation->gameObject()->activeSelf()) << "still biting";
        // This makes 2.3 s since the bite began. The bodies were still hidden at 2.1 s, so the
        // bite's end lies between the two.
        t.StepSeconds(0.2f);
        EXPECT_TRUE(m->skeletonAnimation->gameObject()->activeSelf());
        EXPECT_EQ(hero->HeroState, HeroState::Die_By_Monster);
    }
}

TEST_F(MonstersTest, EachKillerDiesInItsOwnHazardsAndShrugsOffTheOthers) {
    struct Case {
        const char* templ;
        const char* tag;
        bool gone;  // deactivated by its death (or burning) a moment later
    };
    // The same tag is tried on several monsters because the answer differs: a trap ends
    // MonsterLv68 but not MonsterLv129, and fire ends MonsterLv61 but not MonsterLv51.
    for (Case c : {Case{"MonsterLv129", "Lava", true}, Case{"MonsterLv129", "Fire", true}, Case{"MonsterLv129", "Trap", false},
                   Case{"MonsterLv68", "Trap", true}, Case{"MonsterLv64", "Lava", true}, Case{"MonsterLv64", "Trap", true},
                   Case{"MonsterLv51", "Fire", false}, Case{"MonsterLv89", "Lava", true},
                   Case{"MonsterLv16", "Lava", true}, Case{"MonsterLv61", "Fire", true},
                   Case{"MonsterLv61", "Lava", false}}) {
        SCOPED_TRACE(std::string(c.templ) + " in " + c.tag);
        Fresh();
        // The hero stands far to the left and the monsters face right, which keeps a bite from
        // mixing with the hazard's effect.
        Stage(-6);
        // The 1.2 box reaches from y −0.1 to 1.1 and x −0.6 to 0.6, so the monster starts inside
        // it.
        Hazard(c.tag, {0, 0.5f});
        GameObject* m = Make(c.templ, {0, 0.1f}, 1);
        t.StepSeconds(2.0f);
        EXPECT_EQ(!m->activeSelf(), c.gone);
        // The pointer is null for the other templates, so this check runs only for MonsterLv61 in
        // fire, where being inactive must go along with isDie.
        if (auto* burnt = m->GetComponent<MonsterLv61>(); burnt && std::string(c.tag) == "Fire") EXPECT_TRUE(burnt->isDie);
    }
}

TEST_F(MonstersTest, ALockedMonsterIgnoresTheHeroAndIsLetGoAtTheSceneRoot) {
    Stage(-1.0f);
    GameObject* bubble = GameObject::Create("Bubble");
    bubble->transform()->SetPosition({0, 1.5f, 0});
    auto* m = Make("MonsterLv129", {0, 1.5f}, -1)->GetComponent<MonsterLv129>();
    // The monster keeps its world position when it gets its parent. From then on, moving the
    // bubble moves the monster with it.
    m->transform()->SetParent(bubble->transform(), true);
    t.Step();
    m->LockObject();
    EXPECT_TRUE(m->_rigidbody2D->isKinematic());
    EXPECT_FALSE(m->BoxStand->activeSelf());
    bubble->transform()->SetPosition({-1.0f, 0.1f, 0});  // carried onto the hero
    t.StepSeconds(1.0f);
    // A full second on top of the hero passes without a bite, so it is the lock that holds it back
    // and not the distance.
    EXPECT_FALSE(m->isAttack);
    EXPECT_FALSE(hero->IsDie());
    m->UnLockObject();
    // Letting go also detaches it from the bubble, which no longer carries it.
    EXPECT_EQ(m->transform()->parent(), nullptr);
    EXPECT_FALSE(m->_rigidbody2D->isKinematic());
    EXPECT_TRUE(m->BoxStand->activeSelf());
    t.StepSeconds(1.0f);
    EXPECT_TRUE(m->isAttack) << "free again, it bites";
}

TEST_F(MonstersTest, ASpiderLetGoWalksAgainASecondLater) {
    Stage(-6);
    auto* spider = Make("MonsterLv64", {0, 0}, 1)->GetComponent<MonsterLv64>();
    t.Step();
    // The second pass uses the same spider, so it also shows that the first release left nothing
    // behind.
    for (bool glove : {false, true}) {
        SCOPED_TRACE(glove ? "glove" : "machine");
        glove ? spider->MonsterLockedGlover() : spider->MonsterLocked();
        // The machine's lock makes the body kinematic, while the glove's leaves it as it was. Both
        // must keep the spider in place.
        EXPECT_EQ(spider->_rigidbody2D->isKinematic(), !glove);
        const float x = X(spider);
        t.StepSeconds(0.5f);
        EXPECT_NEAR(X(spider), x, 0.02f);
        glove ? spider->MonsterUnLockedGlover() : spider->MonsterUnLocked();
        // The lock outlasts the release by about a second: it still holds at 0.9 s and is gone by
        // 1.1 s.
        t.StepSeconds(0.9f);
        EXPECT_TRUE(spider->IsLocked);
        t.StepSeconds(0.2f);
        EXPECT_FALSE(spider->IsLocked);
        t.StepSeconds(0.5f);
        EXPECT_GT(X(spider), x + 0.2f) << "walking on";
    }
}

TEST_F(MonstersTest, APatrollerNeitherTurnsNorChangesSpeedWithTheHeroJustBesideIt) {
    struct Case {
        float dx;       // the hero's x from the monster's
        float facing;   // the monster's facing after its first look
        float velocity;
    };
    // It starts facing left, at rest: inside the zone (0.2 right, 0.1 left) nothing changes.
    for (Case c : {Case{0.15f, -1, 0}, Case{-0.05f, -1, 0}, Case{0.5f, 1, 1}, Case{-0.5f, -1, -1}}) {
        SCOPED_TRACE(c.dx);
        Fresh();
        // The monster is made at x 0, so the hero's x is also the distance between them.
        Stage(c.dx);
        hero->_capsuleCollider2DCollision->SetEnabled(false);  // the monster stands in the hero
        // Without its collider the hero would fall through the floor; a kinematic body stays where
        // it was put. The monster gets the same treatment below.
        hero->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* m = Make("MonsterLv89", {0, 0}, -1)->GetComponent<MonsterLv89>();
        m->GetComponent<Collider2D>()->SetEnabled(false);  // and does not bite
        m->transform()->Find("BoxStand")->gameObject()->SetActive(false);
        m->_rigidbody2D->SetBodyType(RigidbodyType2D::Kinematic);
        // Two steps are enough for the first look and too short for a speed of 1 to change the
        // distance noticeably.
        t.Step(2);
        EXPECT_FALSE(m->isLock) << "it has seen the hero";
        // With the hero at 0.15 the monster keeps facing left at rest; at 0.5 it turns right and
        // moves at 1. At −0.5 it already faces him and moves at −1.
        EXPECT_EQ(m->transform()->localScale().x, c.facing);
        EXPECT_NEAR(m->_rigidbody2D->velocity().x, c.velocity, 0.01f);
    }
}

TEST_F(MonstersTest, ARockBallCrushesTheSpiderOnlyFromAbove) {
    for (bool above : {false, true}) {
        SCOPED_TRACE(above ? "lands on it" : "rolls into it");
        Fresh();
        Stage(-6);
        auto* spider = Make("MonsterLv60", {0, 0}, 1)->GetComponent<MonsterLv60>();
        // Standing still keeps the spider under the falling ball and in the way of the rolling
        // one.
        spider->SpeedMove = 0;
        GameObject* ball = GameObject::Create("Ball");
        ball->SetTag(std::string(GameConfig::RockBall));
        // From above, the ball starts at 1.6 and falls at 2. From the side, its centre is at 0.3,
        // equal to its radius, so it rolls along the floor at 4 towards the spider.
        ball->transform()->SetPosition(above ? Vector3{0, 1.6f, 0} : Vector3{-1.5f, 0.3f, 0});
        ball->AddComponent<Rigidbody2D>()->SetVelocity(above ? Vector2{0, -2} : Vector2{4, 0});
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        t.StepSeconds(1.5f);
        EXPECT_EQ(spider->IsDie, above);
    }
}

TEST_F(MonstersTest, TheSpawnerSendsAWalkerEverySecondUntilTheEndAndGroundTakesThemBack) {
    Stage(-6);
    // The walkers leave from a ledge that is not ground and fall onto ground at its end.
    Solid("Ledge", {0, 2}, {2, 0.2f}, "Untagged");
    // The ledge's top is at 2 + 0.1 = 2.1 and its left end at x −1, so the walkers start on it,
    // near that end.
    Instantiate(Prefab{"prefabs/monsters/SpawnMonsterLv53"}, {-0.7f, 2.1f, 0}, Quaternion::identity());
    // Counts walkers at the scene root. With activeOnly false it includes the inactive ones
    // waiting to be sent again, so it gives the number of objects ever made and still kept.
    auto count = [&](bool activeOnly) {
        int n = 0;
        for (auto& go : SceneManager::GetActiveScene()->GetRootGameObjects())
            if ((go->activeSelf() || !activeOnly) && go->GetComponent<MonsterLv53>()) ++n;
        return n;
    };
    t.Step();
    EXPECT_EQ(count(true), 1) << "one at once";
    t.StepSeconds(1.0f);
    EXPECT_EQ(count(true), 2);
    // Six seconds after the first walker, one each second makes seven sent. Fewer than seven
    // objects therefore means that some were used twice.
    t.StepSeconds(5.0f);
    EXPECT_LT(count(false), 7) << "seven sent out, the first ones back from the ground and sent again";
    EXPECT_LE(count(true), 3);
    Win();
    // Time enough for the walkers still on their way to be taken back, and for a spawner that had
    // not stopped to show itself.
    t.StepSeconds(3.0f);
    EXPECT_EQ(count(true), 0) << "none after the win";
}


TEST_F(MonstersTest, TheRoaringBruteStunsTheHeroOnceAndAThrowHoldsItForHalfASecond) {
    Stage(-3);
    // The brute faces the hero from 4 units away, so the stun comes from its roar and not from
    // touch.
    auto* brute = Make("MonsterLv16", {1, 0}, -1)->GetComponent<MonsterLv16>();
    t.StepSeconds(0.2f);
    EXPECT_EQ(hero->HeroState, HeroState::Stun);
    EXPECT_FALSE(brute->isAutoMove) << "it roars once and stands";
    EXPECT_TRUE(brute->FxAttack2->activeSelf());
    // Measured after the roar, to show that the brute stays put for the next second.
    const float x = X(brute);
    t.StepSeconds(1.0f);
    EXPECT_NEAR(X(brute), x, 0.05f);
    brute->MonsterJump({0, 4});
    t.StepSeconds(0.3f);
    brute->MonsterJump({0, 4});
    // Now 0.7 s have passed since the first throw but only 0.4 s since the second. A timer that
    // was not restarted would have cleared isJump already.
    t.StepSeconds(0.4f);
    EXPECT_TRUE(brute->isJump) << "the second throw started the half second again";
    // At 0.6 s after the second throw the half second is over.
    t.StepSeconds(0.2f);
    EXPECT_FALSE(brute->isJump);
}

TEST_F(MonstersTest, APipesSuctionCarriesThePatrollerWithoutItsOwnSteps) {
    Stage(-6);
    auto* m = Make("MonsterLv80", {0, 0}, 1)->GetComponent<MonsterLv80>();
    // Clearing the lock by hand sets it walking, as the hero at −6 is not there to be seen.
    m->isLock = false;
    t.StepSeconds(0.3f);
    EXPECT_GT(std::fabs(m->_rigidbody2D->velocity().x), 0.5f) << "on the move (it has seen the hero)";
    // The pipe is put at the monster's present x, because it has walked away from 0 by now.
    GameObject* pipe = Hazard(std::string(GameConfig::absorb_pipe), {X(m), 0.5f});
    t.Step(3);
    EXPECT_TRUE(m->isPipe);
    // Any speed left would hide the result. From zero, a patroller still taking steps would be
    // moving again within the next three.
    m->_rigidbody2D->SetVelocity({0, 0});
    t.Step(3);
    EXPECT_NEAR(m->_rigidbody2D->velocity().x, 0, 0.01f) << "no steps of its own inside";
    // Switching the pipe off must count as leaving it, although the monster never moved out.
    pipe->SetActive(false);
    t.Step(3);
    EXPECT_FALSE(m->isPipe);
}

TEST_F(MonstersTest, AHangingSpiderDropsWhenLetGoUnlessItHoldsALeafBall) {
    Stage(-6);
    // The search goes through the children because the component need not sit on the template's
    // root.
    auto* s81 = Make("MonsterLv81", {-1, 3})->GetComponentInChildren<MonsterLv81>();
    auto* s94 = Make("MonsterLv94", {2, 3})->GetComponentInChildren<MonsterLv94>();
    t.StepSeconds(0.5f);
    EXPECT_NEAR(s81->transform()->position().y, 3, 0.01f) << "hangs";
    s81->ActiveMonster();
    t.StepSeconds(1.0f);
    EXPECT_LT(s81->transform()->position().y, 0.5f) << "dropped to the floor";

    s94->ActiveMonster();
    // Stops the spider in mid-drop, so that the ball can meet it before it reaches the floor.
    t.StepSeconds(0.3f);
    const float dropped = s94->transform()->position().y;
    ASSERT_LT(dropped, 2.8f);
    GameObject* ball = Hazard(std::string(GameConfig::Leaves_ball), {2, dropped + 0.3f});
    // A kinematic ball stays where it was placed while the spider takes it.
    ball->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    t.Step(3);
    EXPECT_TRUE(s94->IsLocked);
    t.StepSeconds(1.0f);
    EXPECT_NEAR(s94->transform()->position().y, 3, 0.02f) << "climbed back to where it hung";
    // The ball itself is switched off and FxLeavesBall shows on the spider in its place.
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_TRUE(s94->FxLeavesBall->activeSelf());
    // The same call made it drop before; now it must have no effect, even after half a second.
    s94->ActiveMonster();
    t.StepSeconds(0.5f);
    EXPECT_NEAR(s94->transform()->position().y, 3, 0.02f) << "holding the ball it does not drop again";
}

}  // namespace
}  // namespace tw::test
