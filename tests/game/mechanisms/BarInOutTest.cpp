/*
 * Checks a bar that slides between an "in" and an "out" coordinate, along x or y, and carries
 * whatever stands on it. Requests come as booleans, which start a timed slide with sound, as
 * fractions, which place the bar at once, or from the bar's own timer. Boolean requests for both
 * axes go through one continuity rule, so a repeated value starts nothing. Riders are carried by
 * being parented to the bar when they enter its trigger area and are released when they leave it.
 * The tests wire the fields first and then let the component wake, or call Awake again, because it
 * captures its pose and settings there.
 */
#include "game/mechanisms/BarInOut.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "game/core/GameConfig.h"
#include "tests/game/mechanisms/MechanismFixture.h"

namespace tw::test {
namespace {

// A bar object with a kinematic body, its bar at local (0, 0) and a sliding sound: the bar's solid
// box and, around it, the taller trigger area that picks up riders.
class BarInOutTest : public MechanismFixture {
protected:
    BarInOut* MakeBar(float possIn, float possOut, Vector2 at = {0, 0}) {
        GameObject* root = GameObject::Create("BarRoot");
        root->transform()->SetPosition({at.x, at.y, 0});
        Body(root, RigidbodyType2D::Kinematic);
        sound = root->AddComponent<AudioSource>();
        // Off, so that isPlaying can only be true because a move started the sound.
        sound->playOnAwake = false;
        std::string error;
        sound->clip = AudioClipLibrary::Content().Load("Slide_bar_1", error);
        // Placed at the root's own position and parented to it, which makes the bar's local
        // position (0, 0) wherever the root stands.
        GameObject* bar = Box("Bar", at, {2.0f, 0.3f}, false, root->transform());
        auto* area = bar->AddComponent<BoxCollider2D>();
        // The area spans y -0.15 to 0.75 around the bar, while the solid box ends at 0.15. An
        // object resting on top is therefore inside the area, and one coming from below meets its
        // lower edge level with the box.
        area->SetIsTrigger(true);
        area->SetSize({2.0f, 0.9f});
        area->SetOffset({0, 0.3f});
        auto* b = root->AddComponent<BarInOut>();
        b->Bar = bar;
        b->PossIn = possIn;
        b->PossOut = possOut;
        b->Awake();  // captures Bar's pose and the sound now that they are wired
        return b;
    }
    static float BarX(BarInOut* b) { return b->Bar->transform()->localPosition().x; }
    static float BarY(BarInOut* b) { return b->Bar->transform()->localPosition().y; }

    static GameObject* MakeHero(Vector2 at) { return HeroBody(at); }

    // Belongs to the bar that MakeBar built last.
    AudioSource* sound = nullptr;
};

// The first request is served whatever its value, as there is nothing yet to repeat. After that a
// request is served only if it differs from the one before: false, false, true, true, false gives
// served, repeat, served, repeat, served.
TEST_F(BarInOutTest, ContinuityRuleServesTheFirstRequestThenOnlyChanges) {
    struct Case {
        std::vector<bool> requests;
        std::vector<bool> served;
    };
    const Case cases[] = {
        {{false, false, true, true, false}, {true, false, true, false, true}},
        {{true, true}, {true, false}},
        {{true, false, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        // A fresh bar for each case, since the rule remembers the last request.
        BarInOut* bar = MakeBar(-1, 1);
        for (size_t i = 0; i < c.requests.size(); ++i) {
            SCOPED_TRACE(i);
            // The method answers true for a repeat, the opposite of served.
            EXPECT_EQ(bar->CheckClickContinuity(c.requests[i]), !c.served[i]);
        }
        Object::Destroy(bar->gameObject());
        t.Step();
    }
}

TEST_F(BarInOutTest, BooleanMovesSlideWithSoundAndRepeatsAreIgnored) {
    BarInOut* bar = MakeBar(-1.5f, 1.5f);
    // Already out: the first false still runs a zero-length move with its sound.
    bar->Bar->transform()->SetLocalPosition({1.5f, 0, 0});
    bar->ChangInOutBool(false);
    EXPECT_TRUE(bar->barTween.IsActive());
    EXPECT_TRUE(sound->isPlaying());
    // Longer than the 0.2 s a move takes, so the tween has completed and stopped the sound.
    t.StepSeconds(0.3f);
    EXPECT_FALSE(bar->barTween.IsActive());
    EXPECT_FALSE(sound->isPlaying());  // stopped when the move completed
    EXPECT_NEAR(BarX(bar), 1.5f, 1e-4f);

    bar->ChangInOutBool(false);  // a repeat: nothing starts
    EXPECT_FALSE(bar->barTween.IsActive());

    bar->ChangInOutBool(true);
    t.StepSeconds(0.1f);
    EXPECT_NEAR(BarX(bar), 0.0f, 0.1f);  // halfway after half the move time, linear
    t.StepSeconds(0.15f);
    EXPECT_NEAR(BarX(bar), -1.5f, 1e-4f);

    // The Y move shares the rule: true again is a repeat.
    bar->ChangInOutBool_TransY(true);
    EXPECT_FALSE(bar->barTween.IsActive());
    bar->ChangInOutBool_TransY(false);
    t.StepSeconds(0.25f);
    EXPECT_NEAR(BarY(bar), 1.5f, 1e-4f);
}

TEST_F(BarInOutTest, FloatPlacementClampsAndKeepsTheCapturedOtherCoordinates) {
    BarInOut* bar = MakeBar(-1, 3);
    // Replaces the captured pose, so a y of 0.5 below can only have come from possBar.
    bar->possBar = {0, 0.5f, 0};
    struct Case {
        float t, x;
    };
    // The fraction runs from PossIn to PossOut: 0.5 gives -1 + 0.5 · 4 = 1. Values outside 0 to 1
    // stop at the ends, so -2 acts as 0 and 7 as 1.
    for (Case c : {Case{0, -1}, Case{0.5f, 1}, Case{1, 3}, Case{-2, -1}, Case{7, 3}}) {
        bar->ChangInOutFloat(c.t);
        EXPECT_NEAR(BarX(bar), c.x, 1e-5f) << c.t;
        EXPECT_NEAR(BarY(bar), 0.5f, 1e-5f);
    }
    // 0.25 gives -1 + 0.25 · 4 = 0 on y. The x stays at 3, where the last X placement left it, not
    // at the 0 written to possBar at the start.
    bar->ChangInOutFloat_TransY(0.25f);
    EXPECT_NEAR(BarY(bar), 0.0f, 1e-5f);
    EXPECT_NEAR(BarX(bar), 3.0f, 1e-5f);
}

TEST_F(BarInOutTest, AutoMoveAlternatesInAndOutEveryPeriod) {
    GameObject* root = GameObject::Create("Auto");
    // The auto-move flags have to be set before the component wakes, so the root is built
    // inactive. It has no AudioSource, so these moves also run without a sound.
    root->SetActive(false);
    GameObject* barObject = GameObject::Create("Bar", root->transform());
    auto* bar = root->AddComponent<BarInOut>();
    bar->Bar = barObject;
    bar->PossIn = 0;
    bar->PossOut = 2;
    bar->HaveAutoMoveX = true;
    barObject->transform()->SetLocalPosition({2, 0, 0});
    root->SetActive(true);
    // (seconds, expected x): in by 0.2 s, out from 2 s, in from 4 s.
    struct Sample {
        float at, x;
    };
    float now = 0;
    // Each period begins with a 0.2 s slide over 2 units, so a sample 0.1 s into it finds the bar
    // at 1. One frame of that slide covers about 0.17, which the tolerance of 0.2 allows for.
    for (Sample s : {Sample{0.1f, 1.0f}, Sample{0.25f, 0}, Sample{1.9f, 0}, Sample{2.1f, 1.0f},
                     Sample{2.3f, 2}, Sample{3.9f, 2}, Sample{4.1f, 1.0f}, Sample{4.3f, 0}}) {
        t.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(BarX(bar), s.x, 0.2f) << "at " << s.at << " s";  // within a frame
    }
    EXPECT_TRUE(bar->isFirtClick);
}

TEST_F(BarInOutTest, AutoMoveAlongYOnlyWithoutX) {
    for (bool alsoX : {false, true}) {
        GameObject* root = GameObject::Create("Auto");
        root->SetActive(false);
        GameObject* barObject = GameObject::Create("Bar", root->transform());
        auto* bar = root->AddComponent<BarInOut>();
        bar->Bar = barObject;
        bar->PossIn = 1;
        bar->PossOut = 0;
        bar->HaveAutoMoveY = true;
        bar->HaveAutoMoveX = alsoX;
        // The first move starts at 0.5 s and takes 0.2 s, so 0.4 s is before it and 0.8 s after
        // it. With both flags set the X move runs and y stays put.
        bar->TimeStartAutoMove = 0.5f;
        root->SetActive(true);
        t.StepSeconds(0.4f);
        EXPECT_EQ(BarY(bar), 0.0f);
        t.StepSeconds(0.4f);
        EXPECT_NEAR(BarY(bar), alsoX ? 0.0f : 1.0f, 1e-4f);
        EXPECT_NEAR(BarX(bar), alsoX ? 1.0f : 0.0f, 1e-4f);
        Object::Destroy(root);
        t.Step();
    }
}

TEST_F(BarInOutTest, HeroLandingFromAboveRidesAndLeavesWhenItWalksOff) {
    BarInOut* bar = MakeBar(0, 0, {0, 0});
    GameObject* hero = MakeHero({0, 1.0f});
    t.StepSeconds(1.0f);
    ASSERT_EQ(hero->transform()->parent(), bar->Bar->transform());
    // The bar carries it along.
    bar->PossIn = 1.0f;
    // PossIn was changed after the bar woke, so the move has to read it when requested.
    bar->ChangInOutBool(true);
    t.StepSeconds(0.5f);
    EXPECT_NEAR(hero->transform()->position().x, 1.0f, 0.1f);
    // Taken off the bar: detached to the scene root.
    hero->transform()->SetPosition({5, 3, 0});
    t.StepSeconds(0.1f);
    EXPECT_EQ(hero->transform()->parent(), nullptr);
}

TEST_F(BarInOutTest, HeroEnteringFromBelowIsNotCarriedAndAForeignParentIsKept) {
    BarInOut* bar = MakeBar(0, 0, {0, 0});
    GameObject* hero = MakeHero({0, -0.9f});
    // Kinematic, so that neither gravity nor the solid bar disturbs the rise. In 0.4 s it climbs
    // from -0.9 to about -0.5 and is still below the bar.
    hero->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    hero->GetComponent<Rigidbody2D>()->SetVelocity({0, 1.0f});  // rises into the area from below
    t.StepSeconds(0.4f);
    EXPECT_EQ(hero->transform()->parent(), nullptr);

    // Parented elsewhere (a cart) when it leaves: the bar does not take it off.
    GameObject* cart = GameObject::Create("Cart");
    hero->transform()->SetParent(cart->transform(), true);
    hero->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    hero->transform()->SetPosition({6, 0, 0});
    t.StepSeconds(0.1f);
    EXPECT_EQ(hero->transform()->parent(), cart->transform());
}

TEST_F(BarInOutTest, ListedTagsRideWhateverTheirHeightAndNonTriggerHeroLeavesTheHero) {
    GameObject* kind = GameObject::Create("BoxKind");
    kind->SetTag(std::string(GameConfig::BoxWood));
    BarInOut* bar = MakeBar(0, 0);
    bar->AddTagTrigger = {kind};
    bar->NonTriggerHero = true;
    // Awake runs again because MakeBar had already called it with an empty list and the flag
    // unset.
    bar->Awake();
    // The crate overlaps the bar itself instead of landing on it, a height at which the hero would
    // not be picked up.
    GameObject* box = Box("Crate", {0, 0.1f}, {0.3f, 0.3f});
    box->SetTag(std::string(GameConfig::BoxWood));
    Body(box, RigidbodyType2D::Kinematic);
    // Starts from the same height as the hero that is picked up in the landing test, so here only
    // NonTriggerHero keeps it off.
    GameObject* hero = MakeHero({0.6f, 1.0f});
    t.StepSeconds(1.0f);
    EXPECT_EQ(box->transform()->parent(), bar->Bar->transform());
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    // Leaving the area takes it off, wherever it hangs.
    box->transform()->SetPosition({0, -4, 0});
    t.StepSeconds(0.1f);
    EXPECT_EQ(box->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace tw::test
