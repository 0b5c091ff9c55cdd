// Bubbles that carry the hero and objects up until spikes pop them, and the makers that arm or blow
// them, driven through their templates and small worlds on the main scene's managers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameManager.h"
#include "game/fluids/BubbleMakers.h"
#include "game/fluids/Bubbles.h"
#include "game/hero/HeroController.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

// Checks how bubbles catch, carry and release the hero and other objects, and how makers arm or
// create them. Some tests let bodies meet through physics; others call the trigger and collision
// handlers directly, so that a single contact can be tested without arranging it. A catch makes
// the passenger a child of the bubble and changes its state, and a pop must undo both. The helpers
// build the solids, monsters and bubbles these small worlds need.
class BubblesTest : public MainSceneFixture {
protected:
    static GameObject* Solid(const std::string& name, Vector2 at, Vector2 size, const std::string& tag) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->SetLayer(6);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    // Spikes over x 0, their underside at `y`.
    static GameObject* Spikes(float y) { return Solid("Spikes", {0, y + 0.15f}, {2, 0.3f}, "SharpLv7"); }
    static HeroController* Hero(Vector2 at) {
        return Instantiate(Prefab{"prefabs/Hero"}, {at.x, at.y, 0}, Quaternion::identity())->GetComponent<HeroController>();
    }
    // A small monster the bubbles can hold: a body tagged "Monster" with the rock ball's lock.
    static GameObject* Monster(Vector2 at) {
        // The lock component is what a bubble stores as its held object. Gravity is off so that
        // the monster stays where it is put until caught.
        GameObject* m = GameObject::Create("Monster");
        m->SetTag("Monster");
        m->transform()->SetPosition({at.x, at.y, 0});
        m->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        m->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        m->AddComponent<RockBallLv156>();
        return m;
    }
    static BubbleLv7* Bubble7(Vector2 at) {
        return Instantiate(Prefab{"prefabs/fluids/Bubble"}, {at.x, at.y, 0}, Quaternion::identity())->GetComponent<BubbleLv7>();
    }
};

TEST_F(BubblesTest, AnEmptyBubblePoppedStillBurstsAndGrowsBackAtItsStart) {
    // Spikes pop it whether they touch it as a trigger contact or as a solid one.
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid contact" : "trigger contact");
        // A fresh scene for each kind of contact, so that spikes and effects from the first pass
        // do not reach the second.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        BubbleLv7* bubble = Bubble7({0, 0});
        t.Step();
        const Prefab& burst = GameManager::Instance->FxBreakBubble;
        // Counted beforehand because the pool may already hold some effects. From 3 the pop leaves
        // 2 and the return makes 3 again; from 0 it stays at 0 while a new effect is out, and then
        // becomes 1.
        const int pooled = Pool::PooledCount(burst);
        bubble->Arm();
        bubble->transform()->SetPosition({0, 2.5f, 0});  // carried off somewhere and popped there
        auto* spikes = Spikes(3)->GetComponent<BoxCollider2D>();
        // Built by hand: collider is the spikes, the other party, and otherCollider is the
        // bubble's own.
        if (solid) {
            Collision2D hit;
            hit.collider = spikes;
            hit.otherCollider = bubble->catcher.Get();
            hit.gameObject = spikes->gameObject();
            bubble->OnCollisionEnter2D(hit);
        } else {
            bubble->OnTriggerEnter2D(spikes);
        }
        EXPECT_EQ(Pool::PooledCount(burst), std::max(0, pooled - 1));  // the pop effect is out
        // The bubble is back at its start at once, still small, before any step has run. Growing
        // from 0.3 to full size takes the time stepped below.
        EXPECT_FLOAT_EQ(bubble->transform()->position().y, 0);
        EXPECT_NEAR(bubble->transform()->localScale().x, 0.3f, 1e-4);
        EXPECT_FALSE(bubble->catcher->enabled());  // waits to be armed again
        t.StepSeconds(0.35f);
        EXPECT_NEAR(bubble->transform()->localScale().x, 1, 1e-3);
        // With the 0.35 s before it this makes 1.15 s, past the effect's one second.
        t.StepSeconds(0.8f);
        EXPECT_EQ(Pool::PooledCount(burst), std::max(pooled, 1));  // and back in the pool after 1 s
    }
}

TEST_F(BubblesTest, ABubbleArmedByItsMakerCarriesTheHeroUpAndDropsItAtTheSpikes) {
    Solid("Floor", {0, -0.5f}, {8, 1}, "Ground");
    GameObject* spikes = Spikes(3.0f);
    BubbleLv7* bubble = Bubble7({0.5f, 0.65f});
    GameObject* maker = Instantiate(Prefab{"prefabs/fluids/BubbleMaker"}, {-1.2f, 0, 0}, Quaternion::identity());
    maker->GetComponent<BubbleMakerLv7>()->bubble = bubble;
    HeroController* hero = Hero({-2.0f, 0});
    hero->transform()->SetLocalScale({-1, 1, 1});  // facing left: the bubble turns it round
    t.Step();
    hero->transform()->SetLocalScale({1, 1, 1});
    // Running right from x -2, the hero passes the maker at -1.2, which arms the bubble, and then
    // reaches the bubble at 0.5.
    hero->AutoRun();
    t.StepSeconds(2.5f);
    // Stops the test here if nothing was caught, since the checks below describe a carried hero.
    ASSERT_EQ(bubble->heroController.Get(), hero);
    EXPECT_TRUE(bubble->IsUp);
    EXPECT_TRUE(hero->IsLock);
    EXPECT_EQ(hero->transform()->parent(), bubble->transform());
    EXPECT_NEAR(hero->transform()->position().x, bubble->PossHero->position().x, 1e-3);
    EXPECT_TRUE(bubble->BoxStand->activeSelf());
    float top = 0;
    // The limit of 300 steps ends the loop even if the bubble never pops. The highest point is
    // recorded on the way because the hero falls after the pop.
    for (int i = 0; i < 300 && bubble->IsUp; ++i) {
        t.Step();
        top = std::max(top, hero->transform()->position().y);
    }
    EXPECT_FALSE(bubble->IsUp);
    // The estimate comes to 1.93, so 1.5 leaves room and still rules out an early pop.
    EXPECT_GT(top, 1.5f);  // it rose to the spikes, about 3 − 0.62 − 0.45
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    EXPECT_FALSE(hero->IsLock);
    EXPECT_EQ(bubble->heroController.Get(), nullptr);
    t.StepSeconds(1.5f);
    EXPECT_LT(hero->transform()->position().y, 0.1f);  // it fell back to the floor
    (void)spikes;
}

TEST_F(BubblesTest, ABubbleCarriesTheHeroAndAMonsterTogetherAndPoppingReleasesBoth) {
    HeroController* hero = Hero({0, 0});
    t.Step();
    GameObject* go = GameObject::Create("Bubble");
    go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* bubble = go->AddComponent<BubbleLv68>();
    t.Step();
    // Calling the handler directly makes the catch happen now, whatever the distance between the
    // two.
    bubble->OnTriggerEnter2D(hero->GetComponent<Collider2D>());
    GameObject* monster = Monster({1, 0});
    bubble->OnTriggerEnter2D(monster->GetComponent<Collider2D>());
    // A rock ball is not taken beside the hero, nor a second object beside the monster.
    GameObject* rock = Monster({-1, 0});
    // The same kind of body with the same lock, so the tag is all that sets it apart from the
    // monster.
    rock->SetTag("RockBall");
    bubble->OnTriggerEnter2D(rock->GetComponent<Collider2D>());
    ASSERT_EQ(bubble->heroController.Get(), hero);
    ASSERT_NE(bubble->LockedObject.Get(), nullptr);
    EXPECT_EQ(bubble->LockedObject->gameObject(), monster);
    EXPECT_EQ(monster->transform()->parent(), go->transform());
    // While held, the monster has its collider off and its body kinematic. The checks at the end
    // expect both to be restored.
    EXPECT_FALSE(monster->GetComponent<Collider2D>()->enabled());
    EXPECT_EQ(monster->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FALSE(hero->BoxStand->activeSelf());
    EXPECT_EQ(rock->transform()->parent(), nullptr);

    // A Ref turns false once its object is destroyed, which the raw pointer could not tell.
    Ref<GameObject> alive = go;
    bubble->OnTriggerEnter2D(Spikes(2)->GetComponent<Collider2D>());
    // Lets the destruction take effect. The passengers must have been detached by then, since
    // children are destroyed with their parent.
    t.Step();
    EXPECT_FALSE(alive);  // this kind is gone once popped
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    EXPECT_FALSE(hero->IsLock);
    EXPECT_TRUE(hero->BoxStand->activeSelf());
    EXPECT_EQ(monster->transform()->parent(), nullptr);
    EXPECT_TRUE(monster->GetComponent<Collider2D>()->enabled());
    EXPECT_EQ(monster->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(BubblesTest, ATurningBubbleDipsFirstAndRisesAfterAboutTwoSeconds) {
    GameObject* go = GameObject::Create("Bubble");
    go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* bubble = go->AddComponent<BubbleLv307>();
    t.Step();
    bubble->OnTriggerEnter2D(Monster({0, 0})->GetComponent<Collider2D>());
    t.StepSeconds(0.5f);
    // The direction starts downwards and has turned to 1 by the second look, 2.2 s after the
    // catch.
    EXPECT_LT(bubble->_directMove.y, 0);
    EXPECT_LT(go->transform()->position().y, 0.3f);  // below where the catch lifted it
    t.StepSeconds(1.7f);
    EXPECT_FLOAT_EQ(bubble->_directMove.y, 1);
    EXPECT_GT(bubble->_rigidbody2D->velocity().y, 0.9f);
}

TEST_F(BubblesTest, MakersBlowOneBubbleForEachArrivalOfTheHero) {
    struct Case {
        const char* maker;
        bool heroLocked;
        int bubbles;
    };
    // Two arrivals should give two bubbles. A locked hero makes no difference to maker 68, while
    // maker 156 blows none for it.
    for (Case c : {Case{"68", false, 2}, Case{"68", true, 2}, Case{"156", false, 2}, Case{"156", true, 0}}) {
        SCOPED_TRACE(std::string(c.maker) + (c.heroLocked ? " locked" : ""));
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        HeroController* hero = Hero({0, 3});
        GameObject* original = GameObject::Create("Bubble");
        original->transform()->SetPosition({2, 1, 0});
        // The original stays inactive and serves only as the pattern, so the count below can tell
        // it from what was made.
        original->SetActive(false);
        GameObject* go = GameObject::Create("Maker");
        // Both arms need a common type, hence the cast to the base on one of them.
        BubbleMakerBase* maker = std::string(c.maker) == "68"
                                     ? static_cast<BubbleMakerBase*>(go->AddComponent<BubbleMakerLv68>())
                                     : go->AddComponent<BubbleMakerLv156>();
        maker->Bubble = original;
        // Called by hand once Bubble is set, so that it runs with that field filled.
        maker->Awake();
        t.Step();
        hero->IsLock = c.heroLocked;
        Collider2D* heroCollider = hero->GetComponent<Collider2D>();
        maker->OnTriggerEnter2D(heroCollider);
        maker->OnTriggerEnter2D(heroCollider);  // its second capsule: still one arrival
        // Leaving and entering again is what counts as the second arrival.
        maker->OnTriggerExit2D(heroCollider);
        maker->OnTriggerEnter2D(heroCollider);
        int made = 0;
        // Counts active root objects whose name begins with "Bubble", so a copy with a suffix to
        // its name is included. Each must appear at the original's x.
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root != original && root->name().rfind("Bubble", 0) == 0 && root->activeSelf()) {
                ++made;
                EXPECT_FLOAT_EQ(root->transform()->position().x, 2);
            }
        EXPECT_EQ(made, c.bubbles);
    }
}

}  // namespace
}  // namespace tw::test
