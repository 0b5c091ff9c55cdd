// Deaths in the sandbox: each hazard kills its way and the lose popup follows after the state's
// delay; the shield and what it does not cover; the kill operations.
#include <gtest/gtest.h>

#include <functional>

#include "engine/flow/Tweens.h"
#include "engine/input/PhysicsRaycaster2D.h"
#include "engine/pool/Pool.h"
#include "game/services/SoundManager.h"
#include "game/ui/SuperImage.h"
#include "tests/game/hero/HeroSandbox.h"

namespace tw::test {
namespace {

using S = HeroState;

class HeroHazardsTest : public HeroSandbox {
public:
    void SetUp() override {
        HeroSandbox::SetUp();
        SaveLoadData::Data.ActiveLifeCount = 1;  // lives count
        SaveLoadData::Data.LifeCount = 3;
    }
    // Steps until the hero is dead (at most `seconds`); false when it never dies.
    bool RunUntilDead(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Dead(); ++i) t.Step();
        return Dead();
    }
    bool Dead() const { return hero->IsDie() || hero->HeroState == S::Die_By_Monster; }
    // Drops the sandbox's rock ball onto the hero's head from `height` above it.
    void DropBall(float height) {
        GameObject* ball = Find("RockBall");
        const Vector2 p = Position();
        ball->transform()->SetPosition({p.x, p.y + 0.9f + 0.3f + height, 0});
        ball->GetComponent<Rigidbody2D>()->SetVelocity(Vector2::zero());
    }
    bool CasterOn() const { return Camera::main()->GetComponent<PhysicsRaycaster2D>()->enabled(); }
};

TEST_F(HeroHazardsTest, EachHazardKillsItsWayAndTheLosePopupFollowsItsDelay) {
    struct Case {
        const char* name;
        Vector2 start;
        std::function<void(HeroHazardsTest&)> act;  // after AutoRun
        S death;
        float delay;
        bool tweensStop;
    };
    const Case cases[] = {
        {"lava", SandboxSpot::LaneA, {}, S::Die_By_Lava, 4, false},
        {"fire", SandboxSpot::LaneB, {}, S::Die_By_Fire, 3, false},
        {"trap", SandboxSpot::BeforeTrap, {}, S::Die, 3, true},
        {"lightning", SandboxSpot::LaneC, {}, S::Die_By_Lightning, 4, true},
        {"rock ball", SandboxSpot::UnderLedge, [](HeroHazardsTest& f) { f.DropBall(1.0f); }, S::Die, 3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSandbox();
        SaveLoadData::Data.LifeCount = 3;
        Place(c.start);
        // A mechanism on the move: traps freeze it where it is.
        GameObject* ledge = Find("Ledge");
        Tweens::MoveLocalX(ledge->transform(), -2.0f, 20.0f);
        if (c.act) {
            c.act(*this);
        } else {
            hero->AutoRun();
        }
        ASSERT_TRUE(RunUntilDead(12.0f));
        EXPECT_EQ(hero->HeroState, c.death);
        EXPECT_EQ(Tweens::IsTweening(ledge->transform()), !c.tweensStop);
        EXPECT_FALSE(CasterOn());
        EXPECT_EQ(SaveLoadData::Data.LifeCount, 2);
        t.StepSeconds(c.delay - 0.1f);
        EXPECT_FALSE(Showing<PanelLose>());
        t.StepSeconds(0.2f);
        EXPECT_TRUE(Showing<PanelLose>());
        EXPECT_TRUE(UiManager::Instance->superImage->gameObject()->activeSelf());  // the dim overlay
        UiManager::Instance->ClearPopup();
        Tweens::KillAll();
    }
}

TEST_F(HeroHazardsTest, TheBurntHeroLiesOnTheLavaSurface) {
    Place(SandboxSpot::LaneA);
    hero->AutoRun();
    ASSERT_TRUE(RunUntilDead(12.0f));
    ASSERT_EQ(hero->HeroState, S::Die_By_Lava);
    t.StepSeconds(2.0f);  // no further sinking while the lose popup waits
    const float surface = Find("Lava")->GetComponent<Collider2D>()->bounds().yMax();
    const float feet = hero->_capsuleCollider2DCollision->bounds().y;
    EXPECT_NEAR(feet, surface, 0.1f);
}

TEST_F(HeroHazardsTest, TheShieldCoversTaggedHazardsForTenSeconds) {
    Place(SandboxSpot::LaneB);
    hero->ActiveShield();
    hero->ActiveShield();  // a second call while shielded changes nothing
    EXPECT_TRUE(hero->IsShield);
    EXPECT_FLOAT_EQ(hero->speedHero, hero->Speed * 1.2f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->musicAudioSource->pitch, 1.2f);
    hero->AutoRun();
    // Tint rounds: deep red, lighter red, every 0.6 s, 17 of them.
    Color last = hero->skeletonAnimation->GetColor("_Black");
    int rounds = last == Color(0.8f, 0, 0, 1) ? 1 : 0;
    bool passedFireAndTrap = false;
    for (int i = 0; i < 11 * 60; ++i) {
        t.Step();
        const Color now = hero->skeletonAnimation->GetColor("_Black");
        if (now != last && now == Color(0.8f, 0, 0, 1)) ++rounds;
        last = now;
        passedFireAndTrap |= Position().x > 2.3f;
    }
    EXPECT_TRUE(passedFireAndTrap);
    EXPECT_EQ(rounds, 17);
    EXPECT_FALSE(hero->IsDie());
    EXPECT_FALSE(hero->IsShield);
    EXPECT_FLOAT_EQ(hero->speedHero, hero->Speed);
    EXPECT_EQ(hero->skeletonAnimation->GetColor("_Black"), Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(SoundManager::Instance()->musicAudioSource->pitch, 1.0f);
}

TEST_F(HeroHazardsTest, AShieldEndingInLavaKillsAtOnce) {
    hero->ActiveShield();
    Place({2.3f, -4.75f});  // standing in the lava pit
    EXPECT_FALSE(hero->IsDie());
    while (hero->IsShield) t.Step();
    t.Step(2);
    EXPECT_EQ(hero->HeroState, S::Die_By_Lava);
}

TEST_F(HeroHazardsTest, OnlyAFallingRockBallCrushesAndTheShieldDoesNotHelp) {
    Place(SandboxSpot::UnderLedge);
    DropBall(0.0f);  // laid on the hero's head: it rests, then rolls off
    t.StepSeconds(1.0f);
    EXPECT_EQ(hero->HeroState, S::Idle2);

    for (float height : {0.5f, 1.2f, 3.0f}) {
        SCOPED_TRACE(height);
        LoadSandbox();
        Place(SandboxSpot::UnderLedge);
        hero->ActiveShield();
        DropBall(height);
        t.StepSeconds(1.0f);
        EXPECT_EQ(hero->HeroState, S::Die);
    }

    // The sandbox's ball rolled off its ledge does it too.
    LoadSandbox();
    GameObject* ball = Find("RockBall");
    ball->GetComponent<Rigidbody2D>()->SetVelocity({1.2f, 0});
    float landing = 0;
    for (int i = 0; i < 120 && ball->transform()->position().y > 2.4f; ++i) {
        t.Step();
        landing = ball->transform()->position().x;
    }
    LoadSandbox();
    Place({landing, SandboxSpot::UnderLedge.y});
    Find("RockBall")->GetComponent<Rigidbody2D>()->SetVelocity({1.2f, 0});
    EXPECT_TRUE(RunUntilDead(2.0f));
    EXPECT_EQ(hero->HeroState, S::Die);
}

TEST_F(HeroHazardsTest, KillOperations) {
    struct Case {
        const char* name;
        void (*kill)(HeroController&);  // a plain function: member-function pointers in this table
                                        // were miscompiled under the sanitizers
        S state;
    };
    const Case cases[] = {
        {"KillByLava", [](HeroController& h) { h.KillByLava(); }, S::Die_By_Lava},
        {"KillByFire", [](HeroController& h) { h.KillByFire(); }, S::Die_By_Fire},
        {"KillByTrap", [](HeroController& h) { h.KillByTrap(); }, S::Die},
        {"KillByTrapLightning", [](HeroController& h) { h.KillByTrapLightning(); }, S::Die_By_Lightning},
        {"KillByBee", [](HeroController& h) { h.KillByBee(); }, S::Die},
        {"KillBySpider", [](HeroController& h) { h.KillBySpider(); }, S::Die_By_Spider},
        {"KillByTreaSure", [](HeroController& h) { h.KillByTreaSure(); }, S::Die},
        {"KillByMonter", [](HeroController& h) { h.KillByMonter(); }, S::Die_By_Monster},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSandbox();
        Place(SandboxSpot::LaneB);
        c.kill(*hero);
        EXPECT_EQ(hero->HeroState, c.state);
        // A second kill of another kind changes nothing once dead.
        hero->KillByFire();
        EXPECT_EQ(hero->HeroState, c.state == S::Die_By_Monster ? S::Die_By_Fire : c.state);
    }

    // Lava: smoke from the pool, returned after 2 s, and the hero stops riding its carrier.
    LoadSandbox();
    Place(SandboxSpot::LaneB);
    GameObject* cart = GameObject::Create("Cart");
    hero->transform()->SetParent(cart->transform(), true);
    hero->KillByLava();
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    GameObject* smoke = Find("FxSmokeLava");
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(Pool::IsSpawned(smoke));
    EXPECT_NEAR(smoke->transform()->position().x, Position().x, 1e-3f);
    t.StepSeconds(2.1f);
    EXPECT_FALSE(Pool::IsSpawned(smoke));
}

TEST_F(HeroHazardsTest, AMonstersGripThenATrapLosesTheLevelOnce) {
    Place(SandboxSpot::BeforeTrap);
    hero->KillByMonter();
    hero->KillByMonter();  // nothing new
    EXPECT_EQ(hero->HeroState, S::Die_By_Monster);
    EXPECT_EQ(SaveLoadData::Data.LifeCount, 2);
    t.StepSeconds(1.0f);
    // Carried onto the spikes: a plain death now.
    hero->transform()->SetPosition({1.8f, -1.4f, 0});
    t.Step(3);
    EXPECT_EQ(hero->HeroState, S::Die);
    EXPECT_EQ(SaveLoadData::Data.LifeCount, 2);  // one life for one lost level
    t.StepSeconds(2.1f);                         // 3 s after the grip
    EXPECT_TRUE(Showing<PanelLose>());
    const size_t open = GamePopup::currentPopups.size();
    t.StepSeconds(3.0f);
    EXPECT_EQ(GamePopup::currentPopups.size(), open);  // not shown a second time
}

TEST_F(HeroHazardsTest, FreezingTheBodyForTheEndScreens) {
    Place(SandboxSpot::LaneB);
    body->SetVelocity({1, 2});
    hero->SetRigidBodyHeroLose();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->gravityScale(), 0);
    EXPECT_EQ(body->velocity(), Vector2::zero());
    LoadSandbox();
    hero->SetRigidBodyHeroWin();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->gravityScale(), 0);
}

}  // namespace
}  // namespace tw::test
