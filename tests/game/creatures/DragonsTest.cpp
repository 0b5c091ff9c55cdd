// The dragons and dragon heads through their templates, with a real hero on a floor.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameConfig.h"
#include "game/creatures/DragonHeads.h"
#include "game/creatures/Dragons.h"
#include "game/hero/HeroController.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

// Drives sliding dragons and fire-breathing heads by calling their components directly and
// stepping simulated time. Each test sets a creature, and often a floor and a hero, into the
// fixture's main scene. It then reads back the fire object's active flag, the shown or attack
// flag, the trigger and the position. Orders that act at once are checked before the next step,
// and slides or sightings after enough time has passed. Where a template carries a different
// component from the one wanted, the test disables it and wires up a new one by hand.
constexpr int kGroundLayer = 6;

class DragonsTest : public MainSceneFixture {
protected:
    // The box is 1 high and centred at y -0.5, so its top lies at y 0, and at 20 wide it runs from
    // x -10 to 10. The tests' heights are measured from that top.
    void Floor() {
        GameObject* go = GameObject::Create("Floor");
        go->SetTag(std::string(GameConfig::Ground));
        go->SetLayer(kGroundLayer);
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    }
    static GameObject* Make(const std::string& templ, Vector2 at) {
        return Instantiate(Prefab{"prefabs/" + templ}, {at.x, at.y, 0}, Quaternion::identity());
    }
    HeroController* Hero(float x) {
        return Make("Hero", {x, 0})->GetComponent<HeroController>();
    }
    // Loads a fresh main scene for the next case of a table.
    void Fresh() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Floor();
    }
    // A missing or destroyed fire object counts as not burning, so an expected "false" also holds
    // when the reference is empty.
    static bool Burning(const Ref<GameObject>& fire) { return fire && fire->activeSelf(); }
};

// The sliding dragon's template faces left: its trigger and its fire reach about three units to
// the left of it.
TEST_F(DragonsTest, ASlidingDragonBurnsAHeroWalkingIntoItsReachOnlyWhileShown) {
    struct Case {
        const char* name;
        bool hideFirst;  // the switch sends it in before the hero comes
        bool showAgain;  // ... and out again once the hero stands in its reach
        bool burnt;
    };
    for (Case c : {Case{"shown", false, false, true}, Case{"hidden", true, false, false},
                   Case{"shown again over the hero", true, true, true}}) {
        // Names the table row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        Fresh();
        auto* dragon = Make("creatures/SlidingDragon", {3, 0})->GetComponent<DragonLv9>();
        dragon->PossOut = 0;
        dragon->PossIn = -1.5f;
        // The dragon stands at x 3 and reaches about three units left, to roughly x 0. At -3 the
        // hero is well outside; the later move to 1.2 puts it inside.
        HeroController* hero = Hero(-3);
        t.Step();
        // True is the order to hide and false the order to show. The half second after it also
        // proves that hiding does not light the fire by itself.
        if (c.hideFirst) dragon->OnChangeActiveDragonMoveY(true);
        t.StepSeconds(0.5f);
        EXPECT_FALSE(Burning(dragon->BoxFire)) << "no fire before anyone comes";
        hero->transform()->SetPosition({1.2f, 0.05f, 0});
        t.StepSeconds(0.5f);
        // Here the hero already stands in reach when the dragon returns, so nobody walks in
        // afterwards. Coming out has to be enough to find it.
        if (c.showAgain) {
            dragon->OnChangeActiveDragonMoveY(false);
            t.StepSeconds(0.5f);
        }
        EXPECT_EQ(Burning(dragon->BoxFire), c.burnt);
        // Compares two booleans, so the rows without a burn also prove that the hero did not die
        // by fire.
        EXPECT_EQ(hero->HeroState == HeroState::Die_By_Fire, c.burnt) << HeroStateName(hero->HeroState);
    }
}

TEST_F(DragonsTest, ASlidingDragonHidesInItsMoveTimeWithItsTriggerOffAndFireOut) {
    Floor();
    auto* dragon = Make("creatures/SlidingDragon", {0, 0})->GetComponent<DragonLv9>();
    dragon->PossIn = 2;
    dragon->PossOut = 0;
    // From x 0 to 2 in 0.3 s: after 0.15 s the dragon should be halfway, at x 1, and after 0.35 s
    // it must have arrived exactly.
    dragon->MoveTime = 0.3f;
    t.Step();
    dragon->OnChangeDragonAttack(true);
    EXPECT_TRUE(Burning(dragon->BoxFire));
    dragon->OnChangeActiveDragon(true);
    // No step lies between the order and these checks: fire, shown flag and trigger all go off at
    // once, while only the slide takes time.
    EXPECT_FALSE(Burning(dragon->BoxFire));
    EXPECT_FALSE(dragon->isShow);
    EXPECT_FALSE(dragon->boxCollider2D->enabled());
    t.StepSeconds(0.15f);
    EXPECT_NEAR(dragon->transform()->localPosition().x, 1, 0.1f) << "linear";
    t.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(dragon->transform()->localPosition().x, 2);
    dragon->OnChangeActiveDragon(false);
    // The trigger is back as soon as the dragon is told to come out, not when it arrives.
    EXPECT_TRUE(dragon->boxCollider2D->enabled());
    dragon->OnChangeDragonAttack(false);
    EXPECT_FALSE(Burning(dragon->BoxFire));
}

// Every call toggles it; true slides to PossIn, false to PossOut; shown means fire box and trigger on.
TEST_F(DragonsTest, TheTogglingDragonShowsItsFireOnEveryOtherCall) {
    GameObject* go = Make("creatures/SlidingDragon", {0, 0});
    // The template brings its own DragonLv9. It is disabled so that two components do not both
    // steer the same object.
    go->GetComponent<DragonLv9>()->SetEnabled(false);
    auto* dragon = go->AddComponent<DragonLv49>();
    // A component added in code has none of the template's references, so the fire is looked up
    // among the children and assigned here.
    dragon->BoxFire = go->transform()->Find("Fire")->gameObject();
    dragon->PossIn = 1;
    dragon->PossOut = -1;
    t.Step();
    struct Step {
        bool arg;
        bool shown;
        float x;
    };
    // The third call repeats the argument false: the dragon stays at x -1 but its shown flag flips
    // back to true. This separates the two rules, with position following the argument and
    // visibility following the number of calls.
    for (Step s : {Step{true, true, 1}, Step{false, false, -1}, Step{false, true, -1}}) {
        dragon->OnChangeActiveDragon(s.arg);
        t.StepSeconds(0.4f);
        EXPECT_EQ(dragon->isShow, s.shown);
        EXPECT_EQ(Burning(dragon->BoxFire), s.shown);
        EXPECT_EQ(dragon->boxCollider2D->enabled(), s.shown);
        EXPECT_FLOAT_EQ(dragon->transform()->localPosition().x, s.x);
    }
}

// A head at x 2 looking left along the floor; what walks into its sight four units long.
TEST_F(DragonsTest, AWatchingHeadBreathesOnceAtWhatSetsItOff) {
    struct Case {
        const char* name;
        bool onlyHero;   // DragonHeadLv69
        const char* who;  // "hero" or "monster" in sight
        // With the head at x 2 and a sight of four units, the view ends at x -2. A hero at -1 is
        // seen and one at -3 is not.
        float at;         // its x
        bool breathes;
    };
    for (Case c : {Case{"hero in sight", false, "hero", -1.0f, true}, Case{"hero beyond sight", false, "hero", -3.0f, false},
                   Case{"monster, any", false, "monster", -1.0f, true},
                   Case{"monster, hero only", true, "monster", -1.0f, false},
                   Case{"hero, hero only", true, "hero", -1.0f, true}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        GameObject* go = Make("creatures/DragonHead", {2, 0.4f});
        // DragonHeadLv69 derives from DragonHeadLv115, so one base pointer serves both kinds and
        // the checks below need no branch.
        DragonHeadLv115* head = go->GetComponent<DragonHeadLv69>();
        if (!c.onlyHero) {
            go->GetComponent<DragonHeadLv69>()->SetEnabled(false);
            auto* any = go->AddComponent<DragonHeadLv115>();
            any->BoxFire = head->BoxFire;
            // Adds layer 10, the one the monster is put on below, to the mask taken from the
            // template. The hero-only rows leave the template's mask as it is.
            any->LayerHero = head->LayerHero | (1u << 10);
            // Set by hand because the new component does not inherit the template's values.
            any->isActive = true;
            head = any;
        }
        if (std::string(c.who) == "hero")
            Hero(c.at);
        else
            Make("creatures/Monster", {c.at, 0.05f})->SetLayer(10);
        t.StepSeconds(0.5f);
        EXPECT_EQ(head->isAttack, c.breathes);
        EXPECT_EQ(Burning(head->BoxFire), c.breathes);
    }
}

TEST_F(DragonsTest, AHeadSwitchedOffAndOnAfterBreathingOnlyWatches) {
    Floor();
    auto* head = Make("creatures/DragonHead", {2, 0.4f})->GetComponent<DragonHeadLv69>();
    HeroController* hero = Hero(-1);
    hero->ActiveShield();  // stays alive in the fire, so the head keeps seeing it
    t.StepSeconds(0.5f);
    ASSERT_TRUE(Burning(head->BoxFire));
    // This is the head's own switch, not the game object's.
    head->SetActive(false);
    EXPECT_FALSE(Burning(head->BoxFire)) << "switching off puts the fire out";
    t.StepSeconds(0.5f);
    head->SetActive(true);
    // Twice the half second that was enough for the first breath, so a second one would have had
    // time to show.
    t.StepSeconds(1.0f);
    EXPECT_FALSE(Burning(head->BoxFire)) << "the hero is still in sight, but the head has breathed";
    head->ChangeDragonAttack();
    EXPECT_TRUE(Burning(head->BoxFire)) << "told to, it still breathes";
    head->SetActive(false);
    head->ChangeDragonAttack();
    EXPECT_FALSE(Burning(head->BoxFire)) << "never while off";
}

// A head that sinks into the ground and comes out: inside it neither burns nor breathes at a hero.
TEST_F(DragonsTest, AHeadInTheGroundPutsItsFireOutAndBreathesAgainOnceOut) {
    Floor();
    GameObject* go = Make("creatures/DragonHead", {0, 2});
    go->GetComponent<DragonHeadLv69>()->SetEnabled(false);
    auto* head = go->AddComponent<DragonHeadLv46>();
    head->BoxFire = go->transform()->Find("Fire")->gameObject();
    auto* body = go->AddComponent<Rigidbody2D>();
    // Kinematic, so gravity does not pull the head down and it stays at the heights the test gives
    // it.
    body->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = go->AddComponent<BoxCollider2D>();
    // Half the box is 0.3. At y -0.4 it spans -0.7 to -0.1, wholly below the floor's top at 0; at
    // y 0.4 it spans 0.1 to 0.7, clear of the floor again.
    box->SetSize({0.6f, 0.6f});
    box->SetIsTrigger(true);
    head->SetActive(true);
    t.Step();
    head->OnChangeDragonAttack(true);
    EXPECT_TRUE(Burning(head->BoxFire));
    go->transform()->SetPosition({0, -0.4f, 0});  // into the floor
    t.StepSeconds(0.2f);
    EXPECT_FALSE(head->isShow);
    EXPECT_FALSE(Burning(head->BoxFire));
    // Created to one side and shielded before being moved over the head, so that fire could not
    // kill it and end the overlap.
    HeroController* hero = Hero(2.5f);
    hero->ActiveShield();
    hero->transform()->SetPosition({0, 0.05f, 0});
    t.StepSeconds(0.2f);
    EXPECT_FALSE(Burning(head->BoxFire)) << "a hero over it while it is in the ground";
    go->transform()->SetPosition({0, 0.4f, 0});  // out, inside the hero
    t.StepSeconds(0.2f);
    EXPECT_TRUE(head->isShow);
    EXPECT_TRUE(Burning(head->BoxFire)) << "the hero already overlapping is seen as it comes out";
}

}  // namespace
}  // namespace tw::test
