// The bees that fly after the hero: who they sting, and how they find (or miss) their way.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/nav/NavArea.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameConfig.h"
#include "game/creatures/BeeChasers.h"
#include "game/hero/HeroController.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

constexpr int kGroundLayer = 6;

class BeeChasersTest : public MainSceneFixture {
protected:
    // A floor whose top is y 0, a wall at x 4 and the air above them as the bees' area.
    void Stage() {
        // A box is placed by its centre, so a height of 1 at y -0.5 puts the floor's top at 0. The
        // wall covers x 3.5 to 4.5.
        Solid("Floor", {0, -0.5f}, {14, 1});
        Solid("Wall", {4, 2}, {1, 4});
        GameObject* air = GameObject::Create("Air");
        air->transform()->SetPosition({0, 2, 0});
        auto* area = air->AddComponent<NavArea>();
        area->size = {12, 4};
        area->agentRadius = 0.2f;
        // The mask has one bit per layer, so layer 6 is 1 << 6. Solid puts the floor and the wall
        // on that layer, which is what makes them obstacles for the bees' paths.
        area->obstacleLayers = 1u << kGroundLayer;
        hero = Instantiate(Prefab{"prefabs/Hero"}, {-3, 0, 0}, Quaternion::identity())->GetComponent<HeroController>();
    }
    static void Solid(const std::string& name, Vector2 at, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(std::string(GameConfig::Ground));
        go->SetLayer(kGroundLayer);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
    }
    // The chasing bee's template with its behaviour swapped for T.
    template <class T>
    T* Bee(Vector2 at) {
        GameObject* go = Instantiate(Prefab{"prefabs/creatures/ChasingBee"}, {at.x, at.y, 0}, Quaternion::identity());
        auto* old = go->GetComponent<BeeLv38>();
        // The template already carries this behaviour, so nothing has to be swapped.
        if constexpr (std::is_same_v<T, BeeLv38>) return old;
        // The old behaviour is switched off rather than removed: two active ones would both steer
        // the bee, and its references are still needed below.
        old->SetEnabled(false);
        T* bee = go->AddComponent<T>();
        // A component added in code has none of the template's references, so the ones the bee
        // needs are copied over by hand.
        bee->skeletonAnimation = old->skeletonAnimation;
        bee->anim_idle = "idle";
        bee->BeeAttackFx = old->BeeAttackFx;
        return bee;
    }
    static float Distance(Component* a, Component* b) {
        return Vector3::Distance(a->transform()->position(), b->transform()->position());
    }
    HeroController* hero = nullptr;
};

TEST_F(BeeChasersTest, WhomEachBeeStings) {
    enum Hero { Plain, Shielded, Held };
    struct Case {
        const char* name;
        int kind;  // 232, 233, 38, 116
        Hero hero;
        bool stung;
    };
    // The kinds differ in whom they spare. 232 and 233 spare a shielded and a held hero, 38 spares
    // only the shielded one, and 116 stings through the shield but spares the held one.
    for (Case c : {Case{"232 plain", 232, Plain, true}, Case{"232 shielded", 232, Shielded, false},
                   Case{"232 held", 232, Held, false}, Case{"233 shielded", 233, Shielded, false},
                   Case{"233 held", 233, Held, false}, Case{"38 shielded", 38, Shielded, false},
                   Case{"38 held", 38, Held, true}, Case{"116 shielded", 116, Shielded, true},
                   Case{"116 held", 116, Held, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so that a dead, shielded or held hero does not carry over.
        // Stage has to follow it, because it fills the new scene and sets hero again.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Stage();
        // The branches give different pointer types, so each is cast to the common base for the
        // conditional to compile.
        BeeChaser* bee = c.kind == 232   ? static_cast<BeeChaser*>(Bee<BeeLv232>({3, 2}))
                         : c.kind == 233 ? static_cast<BeeChaser*>(Bee<BeeLv233>({3, 2}))
                         : c.kind == 38  ? static_cast<BeeChaser*>(Bee<BeeLv38>({3, 2}))
                                         : static_cast<BeeChaser*>(Bee<BeeLv116>({3, 2}));
        t.Step();
        if (c.hero == Shielded) hero->ActiveShield();
        if (c.hero == Held) hero->LockMoveAnimIdle();
        // The attack is started directly, without a chase, so the outcome depends only on the
        // bee's kind and the hero's state.
        bee->StartSequence(bee->BeeAttack());
        t.StepSeconds(1.0f);
        // One second in, a stung hero is hidden but the sting is not over. At 2.1 seconds he is
        // dead and visible again, and a spared hero was never hidden at either check.
        EXPECT_EQ(!hero->skeletonAnimation->gameObject()->activeSelf(), c.stung) << "hidden under the sting";
        t.StepSeconds(1.1f);
        EXPECT_EQ(hero->IsDie(), c.stung);
        EXPECT_TRUE(hero->skeletonAnimation->gameObject()->activeSelf());
    }
}

TEST_F(BeeChasersTest, ARousedBeeFliesToItsTargetAndThenAtTheHeroUnlessNoWayLeadsThere) {
    struct Case {
        const char* name;
        Vector2 target;
        bool chases;
    };
    // (4, 2) is the centre of the wall, so no path can end there.
    for (Case c : {Case{"open air", {0, 3}, true}, Case{"inside the wall", {4, 2}, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Stage();
        auto* bee = Bee<BeeLv232>({2, 2.5f});
        bee->DistanceRandom = 0;
        bee->DelayBetweenPoints = 0.5f;
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({c.target.x, c.target.y, 0});
        bee->Target1 = target;
        hero->ActiveShield();  // the chase is watched, not ended by a sting
        t.Step();
        bee->ActiveAutoMove();
        // Read with no step after the call, so the search for a way has to finish inside
        // ActiveAutoMove.
        EXPECT_EQ(bee->_active, c.chases) << "active once a way was found";
        t.StepSeconds(8);
        // The bee starts about 5.6 units from the hero, so being within 1 means that it really
        // flew to him. Without a way it has to stay farther off.
        EXPECT_EQ(Distance(bee, hero) < 1.0f, c.chases) << Distance(bee, hero);
        bee->ActiveAutoMove();  // ignored while chasing
        // For the walled target this also shows that asking a second time does not set the flag.
        EXPECT_EQ(bee->_active, c.chases);
    }
}

TEST_F(BeeChasersTest, AHuntingBeeTurnsOnTheHeroOnlyOnceItHasReachedItsTarget) {
    Stage();
    auto* bee = Bee<BeeLv38>({3, 2.5f});
    GameObject* target = GameObject::Create("Flower");
    target->transform()->SetPosition({-1, 3, 0});
    bee->Target1 = target;
    hero->ActiveShield();
    // The flower is about 4 units from the bee, too far to reach in half a second, so the bee must
    // not have turned on the hero yet.
    t.StepSeconds(0.5f);
    EXPECT_FALSE(bee->active);
    t.StepSeconds(6);
    // Nothing here calls ActiveAutoMove: this bee sets out by itself, and its flag turns true in
    // the course of the flight.
    EXPECT_TRUE(bee->active);
    EXPECT_LT(Distance(bee, hero), 1.0f) << "then it came for the hero";
}

}  // namespace
}  // namespace tw::test
