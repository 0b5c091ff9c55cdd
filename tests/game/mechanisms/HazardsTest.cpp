// Lava cooled by water, the laser and its mirrors, the fire trap, arrows, breaking ground, the glove,
// the spring and the rolling sounds, each driven through its template in a small world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/GloverDefault.h"
#include "game/mechanisms/GroundBreakDefault.h"
#include "game/mechanisms/LavaController.h"
#include "game/mechanisms/LazeController.h"
#include "game/mechanisms/RollingSound.h"
#include "game/mechanisms/RopeBurn.h"
#include "game/mechanisms/RotationAngleController.h"
#include "game/mechanisms/SpringDefault.h"
#include "game/mechanisms/StoneArrow.h"
#include "game/mechanisms/TrapFireDefault.h"
#include "game/mechanisms/WaterTankFill.h"
#include "game/ui/GamePopup.h"
#include "game/ui/UiManager.h"
#include "tests/game/mechanisms/MainSceneFixture.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

constexpr int kGroundLayer = 6;

// The main scene's managers (sounds, effect templates) on a fresh save and a floor whose top is y 0.
class HazardsTest : public MainSceneFixture {
protected:
    // A block has a collider but no rigidbody, so it stays where it is put. The position is its
    // centre: a floor at y -0.5 with height 1 has its top at 0. The turn is in degrees about z and
    // swaps the sides at 90, so a 0.1 by 2 wall becomes a flat ceiling.
    static GameObject* Solid(const std::string& name, Vector2 at, Vector2 size, float turn = 0,
                             const std::string& tag = std::string(GameConfig::Ground)) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->SetLayer(kGroundLayer);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->transform()->SetLocalEulerAngles({0, 0, turn});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    static GameObject* Make(const std::string& templ, Vector2 at, float turn = 0) {
        return Instantiate(Prefab{"prefabs/mechanisms/" + templ}, {at.x, at.y, 0},
                           Quaternion::Euler(0, 0, turn));
    }
    // Water and lava drops are built alike and differ by tag, so whatever the lava does
    // differently with them follows from the tag.
    static GameObject* Drop(const std::string& tag, Vector2 at) {
        GameObject* d = GameObject::Create(tag);
        d->SetTag(tag);
        d->transform()->SetPosition({at.x, at.y, 0});
        d->AddComponent<Rigidbody2D>();
        d->AddComponent<CircleCollider2D>()->SetRadius(0.05f);
        return d;
    }

};

TEST_F(HazardsTest, TheTenthWaterDropTurnsTheLavaToStoneAndEachDropSmokesForTwoSeconds) {
    struct Case {
        int drops;
        int counted;
        bool stone;
    };
    // Nine drops stay one short of the change, ten reach it, and twelve show that the count stops
    // at 10 instead of running on.
    for (Case c : {Case{9, 9, false}, Case{10, 10, true}, Case{12, 10, true}}) {
        SCOPED_TRACE(c.drops);
        // A freshly loaded scene for each round keeps the earlier pool, its count and any leftover
        // drops or smoke from affecting this one.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        GameObject* pool = Make("LavaStonePool", {0, 0});
        ASSERT_NE(pool, nullptr);
        Solid("Pit", {0, -0.6f}, {3, 0.4f});
        t.Step();
        GameObject* stone = pool->transform()->Find("Stone")->gameObject();
        auto* lava = pool->GetComponentInChildren<LavaController>();
        ASSERT_NE(lava, nullptr);
        EXPECT_FALSE(stone->activeSelf());
        // Counts the active scene roots with the smoke's name. A smoke that has been switched off
        // on its return is not counted, so the result is the number now playing.
        auto smokeOut = [] {
            int out = 0;
            for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
                out += root->name() == "FxSmokeLavaWater" && root->activeSelf() ? 1 : 0;
            return out;
        };
        std::vector<GameObject*> drops;
        for (int i = 0; i < c.drops; ++i) {  // one at a time, each smoke gone before the next drop
            // The drops are spread along the pool, from x -0.9 for the first to x 0.75 for the
            // twelfth, so a later one does not fall on the spot of the one before.
            drops.push_back(Drop(std::string(GameConfig::Water), {-0.9f + 0.15f * i, 0.6f}));
            t.StepSeconds(0.4f);
            // A smoke that started within these 0.4 s and lasts 2 s is over by 2.4 s, when the
            // second look comes. Drops 10 and 11, counted from 0, find the lava already turned and
            // must make none.
            EXPECT_EQ(smokeOut(), i < c.counted ? 1 : 0) << "drop " << i;
            t.StepSeconds(2.0f);
            EXPECT_EQ(smokeOut(), 0) << "drop " << i;
        }
        EXPECT_EQ(lava->count, c.counted);
        EXPECT_EQ(stone->activeSelf(), c.stone);
        EXPECT_EQ(lava->gameObject()->activeSelf(), !c.stone);
        int left = 0;
        for (GameObject* d : drops) left += d->activeSelf() ? 1 : 0;
        // A counted drop is switched off by the lava. With 12 drops, 12 - 10 = 2 remain active;
        // with 9 or 10, none do.
        EXPECT_EQ(left, c.drops - c.counted);  // drops after the tenth land on the stone
    }
}

TEST_F(HazardsTest, PouredWaterParticlesCoolTheLavaAndLavaDropsJoinItUncounted) {
    GameObject* pool = Make("LavaStonePool", {0, 0});
    Solid("Pit", {0, -0.6f}, {3, 0.4f});
    auto* lava = pool->GetComponentInChildren<LavaController>();
    // Lava falling into lava is absorbed like water but must leave the count at 0, or the pool
    // would cool from its own kind.
    GameObject* lavaDrop = Drop(std::string(GameConfig::Lava), {0.5f, 0.5f});
    t.StepSeconds(0.5f);
    EXPECT_FALSE(lavaDrop->activeSelf());
    EXPECT_EQ(lava->count, 0);

    GameObject* tank = Make("WaterTank", {-0.4f, 1.4f});
    auto* spout = tank->GetComponentInChildren<FluidSpawner>();
    ASSERT_NE(spout, nullptr);
    spout->Play();
    t.StepSeconds(4.0f);
    // The tank pours 40 drops, far more than needed, yet the count ends at exactly 10. The lava
    // pointer is still good at this point because the pool's lava object is switched off, not
    // destroyed.
    EXPECT_EQ(lava->count, 10);
    EXPECT_FALSE(lava->gameObject()->activeSelf());
    EXPECT_TRUE(pool->transform()->Find("Stone")->gameObject()->activeSelf());
}

TEST_F(HazardsTest, TheTanksWaterDropsAsItPoursAndIsGoneWhenItIsEmpty) {
    GameObject* tank = Make("WaterTank", {0, 2});
    auto* spout = tank->GetComponentInChildren<FluidSpawner>();
    GameObject* water = tank->transform()->Find("Water")->gameObject();
    t.Step();
    EXPECT_TRUE(water->activeSelf());
    EXPECT_FLOAT_EQ(water->transform()->localScale().y, 1);

    spout->Play();
    // At 30 a second, 15 drops leave in 0.5 s, so 25 of 40 remain and the water's height scale is
    // about 0.625. The bounds below leave room for the spout's start.
    t.StepSeconds(0.5f);  // 40 drops at 30 a second: about a third are out
    const float halfway = water->transform()->localScale().y;
    EXPECT_TRUE(water->activeSelf());
    EXPECT_GT(halfway, 0.45f);
    EXPECT_LT(halfway, 0.75f);
    // The scale may lag the true fill by a frame. One drop is 1/40 = 0.025 of the tank, which fits
    // within 0.03.
    EXPECT_NEAR(halfway, tank->GetComponent<WaterTankFill>()->held(), 0.03f);  // a frame behind at most

    // Two seconds of pouring in all, while 40 drops at 30 a second need about 1.33 s. An empty
    // tank hides its water instead of leaving a flat sliver.
    t.StepSeconds(1.5f);
    EXPECT_FALSE(water->activeSelf());

    spout->Play();  // a finished filling starts over, from a full tank
    t.Step();
    EXPECT_TRUE(water->activeSelf());
    // One step lets out a drop or so, leaving about 39/40 = 0.975, so anything above 0.9 shows
    // that the level went back to full and did not carry on from empty.
    EXPECT_GT(water->transform()->localScale().y, 0.9f);
}

TEST_F(HazardsTest, TheLaserBouncesOffUpToTwoMirrorsWithinTenUnits) {
    struct Solid2 {
        Vector2 at;
        float turn;
        bool mirror;
    };
    struct Case {
        const char* name;
        std::vector<Solid2> solids;
        std::vector<Vector2> points;  // after the origin
    };
    // The laser stands at x -0.36 and its beam starts at x 0. A wall at 10.5 has its face at
    // 10.45, beyond ten units, so the origin is the only point. A wall at 3, 0.1 thick, is hit at
    // 2.95. In the last case the third mirror at (6, 3) ends the beam, so the block at (6, 6) adds
    // no point.
    const Case cases[] = {
        {"nothing in reach", {{{10.5f, 0}, 0, false}}, {}},
        {"a wall", {{{3, 0}, 0, false}}, {{2.95f, 0}}},
        {"a mirror at 45 degrees turns it up", {{{3, 0}, 45, true}, {{3, 3}, 90, false}}, {{3, 0}, {3, 2.95f}}},
        {"a third mirror stops it",
         {{{3, 0}, 45, true}, {{3, 3}, 45, true}, {{6, 3}, 45, true}, {{6, 6}, 90, false}},
         {{3, 0}, {3, 3}, {6, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        GameObject* laser = Make("Laser", {-0.36f, 0});
        for (const Solid2& s : c.solids) {
            if (s.mirror)
                Make("Mirror", s.at, s.turn);
            else
                Solid("Wall", s.at, {0.1f, 2}, s.turn);
        }
        t.Step(2);
        auto* beam = laser->GetComponent<LazeController>();
        // The origin is always the first point, hence the extra one. This has to be an assertion
        // that stops the test, since the loop below indexes by the expected size.
        ASSERT_EQ(beam->CountPoint.size(), c.points.size() + 1);
        EXPECT_NEAR(beam->CountPoint[0].x, 0, 1e-4);
        for (size_t i = 0; i < c.points.size(); ++i) {
            // The beam meets the mirror's face, which lies a little in front of the centre listed
            // in the case, so the allowance is wide. It is still far smaller than the 3 units
            // between the solids.
            EXPECT_NEAR(beam->CountPoint[i + 1].x, c.points[i].x, 0.35f) << i;  // on the mirror's face
            EXPECT_NEAR(beam->CountPoint[i + 1].y, c.points[i].y, 0.35f) << i;
        }
        EXPECT_EQ(beam->lineRenderer->positionCount(), static_cast<int>(c.points.size()) + 1);
        ASSERT_EQ(beam->CountPointCollider.size(), beam->CountPoint.size());
        // The collider's points are relative to its own transform, while the beam's are in world
        // space. Without taking off this base, the part that hurts would be shifted away from the
        // line that is drawn.
        const Vector3 base = beam->edgeCollider->transform()->position();
        EXPECT_NEAR(beam->CountPointCollider.back().x, beam->CountPoint.back().x - base.x, 1e-4);
    }
}

TEST_F(HazardsTest, AMirrorTurnedWhileTheBeamIsOnMovesItAndSwitchingOffClearsIt) {
    GameObject* laser = Make("Laser", {-0.36f, 0});
    // At 45 degrees the mirror sends the beam up to the roof at y 3, and at -45 down to the block
    // at y -3. Either way there are three points: origin, mirror and end.
    GameObject* mirror = Make("Mirror", {3, 0}, 45);
    Solid("Roof", {3, 3}, {2, 0.1f});
    Solid("Wall", {3, -3}, {2, 0.1f});
    auto* beam = laser->GetComponent<LazeController>();
    t.Step(2);
    ASSERT_EQ(beam->CountPoint.size(), 3u);
    EXPECT_GT(beam->CountPoint[2].y, 2.5f);
    // Nothing tells the laser about the turn. The beam has to find it by tracing its path again as
    // the frames run.
    mirror->transform()->SetLocalEulerAngles({0, 0, -45});
    t.Step(2);
    ASSERT_EQ(beam->CountPoint.size(), 3u);
    EXPECT_LT(beam->CountPoint[2].y, -2.5f);

    beam->SetActiveLaze(false);
    // Switching off takes effect within the call, with no step between. The collider's object goes
    // off too, so an unseen beam cannot touch anything, and the two steps after show that the line
    // is not drawn again.
    EXPECT_EQ(beam->lineRenderer->positionCount(), 0);
    EXPECT_FALSE(beam->edgeCollider->gameObject()->activeSelf());
    t.Step(2);
    EXPECT_EQ(beam->lineRenderer->positionCount(), 0);
    beam->SetActiveLaze(true);
    // Switching on, unlike switching off, is given a step before the line is read, so that the
    // beam can be traced anew.
    t.Step();
    EXPECT_EQ(beam->lineRenderer->positionCount(), 3);
}

// The rotator turns the mirror from bending the beam down to sending it up across a hung plank's
// rope; the rope burns for its burn time and parts, even if the beam is gone by then.
TEST_F(HazardsTest, AMirrorTurnedOntoARopeBurnsItThrough) {
    struct Case {
        const char* name;
        bool turned;
        float beamOffAfter;  // seconds after the turn; below 0: never
        bool parts;
    };
    for (const Case c : {Case{"never turned", false, -1, false}, Case{"turned onto the rope", true, -1, true},
                         Case{"beam gone while it burns", true, 0.2f, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Solid("Floor", {0, -3}, {12, 0.2f});
        Solid("Roof", {0, 5}, {12, 0.2f});
        GameObject* laser = Make("Laser", {-3.36f, 0.8f});
        GameObject* mirror = Make("RotatorMirror", {0, 0.8f});
        auto* rotator = mirror->GetComponent<RotationAngleController>();
        rotator->Angle1 = -45;   // down onto the floor
        // A reflected beam turns by twice the mirror's angle, so 22.5 degrees sends it up at 45.
        // From the mirror at (0, 0.8) it climbs as far as it runs, and reaches x 3 at y 0.8 + 3 =
        // 3.8, on the rope below its anchor at 4.5.
        rotator->Angle2 = 22.5f;  // up and to the right, across the rope at (3, 3.8), over the plank
        // The value 0 selects Angle1 and 1 selects Angle2. The mirror is set to the first angle
        // before the plank is made, so the beam is already pointing down when the rope appears.
        rotator->ChangeAngleDone(0.0f);
        GameObject* hung = Make("HangingPlank", {3, 4.5f});
        auto* burn = hung->GetComponentInChildren<RopeBurn>();
        GameObject* plank = hung->transform()->Find("Plank")->gameObject();
        int burnt = 0;
        burn->OnBurnt.AddListener([&] { ++burnt; });
        // A second for the plank to come to rest, so that the height read next is a steady one to
        // compare the fall with.
        t.StepSeconds(1.0f);
        const float hungAt = plank->transform()->position().y;
        if (c.turned) rotator->ChangeAngleDone(1.0f);
        t.StepSeconds(0.1f);
        EXPECT_EQ(burn->burning(), c.turned);
        if (c.beamOffAfter >= 0) {
            // 0.1 s have already passed since the turn, so taking them off puts the switch at 0.2
            // s, while the rope is burning and well before it parts.
            t.StepSeconds(c.beamOffAfter - 0.1f);
            laser->GetComponent<LazeController>()->SetActiveLaze(false);
        }
        t.StepSeconds(0.3f);
        EXPECT_EQ(burnt, 0) << "parted before its burn time";
        // With the beam left on, the rope must be whole 0.4 s after the turn and parted by 1.9 s.
        // With the beam cut, the looks come at 0.5 s and 2.0 s. Expecting exactly 1 also rules out
        // a second report from a rope that has already parted.
        t.StepSeconds(1.5f);
        EXPECT_EQ(burnt, c.parts ? 1 : 0);
        // The rope parts by its joint being disabled. The joint still exists afterwards and can be
        // asked.
        EXPECT_EQ(burn->joint->enabled(), !c.parts);
        if (c.parts)
            EXPECT_LT(plank->transform()->position().y, hungAt - 2.0f) << "the plank did not fall";
        else
            EXPECT_NEAR(plank->transform()->position().y, hungAt, 0.05f);
    }
}

TEST_F(HazardsTest, TheBeamAndTheFireKillTheHeroUnlessShielded) {
    struct Case {
        const char* hazard;
        bool shield;
        bool dies;
    };
    // Each hazard is run with and without the shield. The unshielded run proves that the hero
    // really reaches the hazard; without it, a shielded hero who never got there would pass as
    // well.
    for (Case c : {Case{"Laser", false, true}, Case{"Laser", true, false}, Case{"FireTrap", false, true},
                   Case{"FireTrap", true, false}}) {
        SCOPED_TRACE(std::string(c.hazard) + (c.shield ? " shielded" : ""));
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        Solid("Floor", {0, -0.5f}, {12, 1});
        GameObject* hazard = nullptr;
        if (std::string(c.hazard) == "Laser") {
            // The beam runs at y 0.3 from x 0 to the wall at 4, across the path of a hero who
            // starts at x -2.5 and runs right.
            hazard = Make("Laser", {-0.36f, 0.3f}, 0);
            Solid("Wall", {4, 0.5f}, {0.2f, 2});
        } else {
            hazard = Make("FireTrap", {1, 0});
            // The trap is switched on by hand here, as no animation drives it in this test.
            hazard->GetComponent<TrapFireDefault>()->OnChangeDragonAttack(true);
        }
        (void)hazard;
        GameObject* heroObject = Instantiate(Prefab{"prefabs/Hero"}, {-2.5f, 0, 0}, Quaternion::identity());
        auto* hero = heroObject->GetComponent<HeroController>();
        t.Step();
        hero->AutoRun();
        // The shield goes up before the first step of the run, so it is in place when he gets to
        // the hazard.
        if (c.shield) hero->ActiveShield();
        t.StepSeconds(4.0f);
        EXPECT_EQ(hero->IsDie(), c.dies) << static_cast<int>(hero->HeroState);
    }
}

TEST_F(HazardsTest, ATimedFireTrapWarnsBeforeItBurnsAndGoesOut) {
    GameObject* trap = Make("FireTrap", {0, 0});
    auto* cycle = trap->AddComponent<Animator>();
    cycle->SetController(AnimatorController::Load("FireTrapCycle"));
    cycle->Play("Cycle");
    GameObject* fire = trap->transform()->Find("Fire")->gameObject();
    GameObject* tell = trap->transform()->Find("Tell")->gameObject();
    struct Moment {
        float at;
        bool tell, fire;
    };
    float now = 0;
    // Burns from 2.5 s to 5 s of every 5.5 s, the small flame showing for the 0.9 s before.
    for (Moment m : {Moment{1.0f, false, false}, Moment{2.0f, true, false}, Moment{3.0f, false, true},
                     Moment{5.3f, false, false}, Moment{7.5f, true, false}, Moment{8.3f, false, true}}) {
        // The moments are absolute times, so each wait is the difference from the one before, such
        // as 2.0 - 1.0 = 1 s. They must therefore be listed in rising order.
        t.StepSeconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(now);
        EXPECT_EQ(tell->activeSelf(), m.tell);
        EXPECT_EQ(fire->activeSelf(), m.fire);
    }
}

TEST_F(HazardsTest, ArrowsFlyAlongTheLaunchersUpAxisAndReturnToThePool) {
    GameObject* launcher = Make("ArrowLauncher", {0, 0}, -90);  // shooting to the right
    auto* spawn = launcher->GetComponent<SpawnStoneArrow>();
    spawn->SpawnArrow();
    t.Step();
    // Finds active arrows among the scene's roots. An arrow returned to the pool is inactive and
    // is passed over, so the size is the number in flight.
    auto arrows = [] {
        std::vector<StoneArrowDefault*> out;
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (auto* a = root->GetComponent<StoneArrowDefault>(); a && root->activeSelf()) out.push_back(a);
        return out;
    };
    ASSERT_EQ(arrows().size(), 1u);
    StoneArrowDefault* first = arrows()[0];
    t.StepSeconds(0.5f);
    // The launcher is at x 0 and turned so that its up axis points right, so the distance is speed
    // times time. The step taken before the wait adds a frame of flight, which the 0.15 allows
    // for.
    EXPECT_NEAR(first->transform()->position().x, first->Speed * 0.5f, 0.15f);
    EXPECT_NEAR(first->transform()->position().y, 0, 1e-3);

    first->Despawn();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(Pool::PooledCount(spawn->StoneArrow), 1);
    spawn->SpawnArrow();
    // The pool falls from 1 to 0 because the new shot takes the waiting arrow out instead of
    // making another. The same pointer turns up again, set back to the launcher at x 0 and not
    // left where it was despawned.
    EXPECT_EQ(Pool::PooledCount(spawn->StoneArrow), 0);
    ASSERT_EQ(arrows().size(), 1u);
    EXPECT_EQ(arrows()[0], first) << "reused";
    EXPECT_NEAR(first->transform()->position().x, 0, 1e-3);
    t.StepSeconds(3.1f);  // the flight's end returns it
    EXPECT_TRUE(arrows().empty());
    EXPECT_EQ(Pool::PooledCount(spawn->StoneArrow), 1);
}

TEST_F(HazardsTest, BrokenGroundShowsItsDustThenGoes) {
    GameObject* ground = Make("GroundBreak", {0, 0});
    GameObject* piece = ground->transform()->Find("Ground")->gameObject();
    GameObject* dust = ground->transform()->Find("Dust")->gameObject();
    ground->GetComponent<Animator>()->Play("Break");
    // The three looks come at 0.4, 0.6 and 0.95 s into the animation. Dust has to appear between
    // the first two, while the ground is still there to be covered, and the ground goes between
    // the last two.
    t.StepSeconds(0.4f);
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_FALSE(dust->activeSelf());
    t.StepSeconds(0.2f);
    EXPECT_TRUE(dust->activeSelf());
    EXPECT_TRUE(piece->activeSelf());
    t.StepSeconds(0.35f);
    EXPECT_FALSE(piece->activeSelf());
}

TEST_F(HazardsTest, TheGlovePunchesOnEverySwitchChange) {
    Solid("Floor", {0, -0.5f}, {12, 1});
    GameObject* glove = Make("Glove", {-1, 0.35f});
    GameObject* box = Make("WoodBox", {0.1f, 0.35f});
    auto* g = glove->GetComponent<GloverDefault>();
    t.StepSeconds(0.5f);
    EXPECT_FALSE(g->boxCollider->enabled());
    float x = box->transform()->position().x;
    // The glove punches on a change to false as well as to true; the value itself does not switch
    // it on or off.
    for (bool state : {true, false}) {
        SCOPED_TRACE(state);
        g->ChangeGloverDone(state);
        EXPECT_TRUE(g->boxCollider->enabled());
        EXPECT_TRUE(g->pointEffector->enabled());
        t.StepSeconds(0.2f);
        g->ChangeGloverDone(state);  // a punch during a punch starts the 0.3 s again
        // Now 0.4 s after the first punch, when its 0.3 s would have run out. The second came at
        // 0.2 s and moved the end to 0.5 s, so the collider is still on here and off at 0.55 s.
        t.StepSeconds(0.2f);
        EXPECT_TRUE(g->boxCollider->enabled());
        t.StepSeconds(0.15f);
        EXPECT_FALSE(g->boxCollider->enabled());
        EXPECT_FALSE(g->pointEffector->enabled());
        t.StepSeconds(1.0f);
        EXPECT_GT(box->transform()->position().x, x + 0.3f) << "pushed away";
        // The next round measures from where the box lies now, so the second punch has to push it
        // a further 0.3 and cannot pass on the first one's push.
        x = box->transform()->position().x;
    }
}

TEST_F(HazardsTest, ASpringFiresOnceEvery0_6SecondsAndThrowsBoxesAndTheHero) {
    Solid("Floor", {0, -0.5f}, {12, 1});
    for (const char* rider : {"box", "hero"}) {
        SCOPED_TRACE(rider);
        // The two springs stand 6 units apart on one floor, so the box thrown in the first round
        // does not get in the way of the hero in the second.
        GameObject* springObject = Make("Spring", {std::string(rider) == "box" ? -3.0f : 3.0f, 0});
        auto* spring = springObject->GetComponent<SpringDefault>();
        const float x = springObject->transform()->position().x;
        GameObject* body = std::string(rider) == "box"
                               ? Make("WoodBox", {x, 0.95f})
                               : Instantiate(Prefab{"prefabs/Hero"}, {x, 0.6f, 0}, Quaternion::identity());
        t.StepSeconds(1.0f);
        EXPECT_FALSE(spring->pushCollider->enabled());
        const float restY = body->transform()->position().y;

        spring->SpringActive();
        EXPECT_TRUE(spring->_active);
        EXPECT_TRUE(spring->pushCollider->enabled());
        float top = restY;
        for (int i = 0; i < 30; ++i) {
            t.Step();
            // The highest point is kept step by step, because the body may already be falling
            // again when the 30 steps are over.
            top = std::max(top, body->transform()->position().y);
        }
        EXPECT_GT(top, restY + 0.8f) << "thrown up";
        // The push ends earlier than the spring's waiting time: after 0.5 s the collider is off
        // but the spring still refuses to fire. At 0.5 + 0.15 = 0.65 s the 0.6 s are over and it
        // fires again.
        EXPECT_FALSE(spring->pushCollider->enabled());
        spring->SpringActive();  // 0.5 s after the first: ignored
        EXPECT_FALSE(spring->pushCollider->enabled());
        t.StepSeconds(0.15f);
        EXPECT_FALSE(spring->_active);
        spring->SpringActive();
        EXPECT_TRUE(spring->pushCollider->enabled());
        t.StepSeconds(1.5f);
    }
}

TEST_F(HazardsTest, RollingSoundsFollowTheBodysMotionOnceTheHeroTouchedIt) {
    struct Case {
        const char* templ;
        Vector2 velocity;
        bool heard;
    };
    // The ball and the box differ in vertical motion. A ball rising at 1.5 is heard and one
    // falling at 3 is not; a box falling at 1.5 is heard and one rising at 0.5 is not. Both stay
    // silent at a sideways speed of 0.05, too slow to count as rolling or sliding.
    const Case cases[] = {
        {"StoneBall", {1.5f, 0}, true},    {"StoneBall", {1.5f, -3}, false}, {"StoneBall", {0.05f, 0}, false},
        {"StoneBall", {1.5f, 1.5f}, true}, {"WoodBox", {1.5f, 0}, true},     {"WoodBox", {1.5f, 0.5f}, false},
        {"WoodBox", {1.5f, -1.5f}, true},  {"WoodBox", {0.05f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " at " + std::to_string(c.velocity.x) + ", " +
                     std::to_string(c.velocity.y));
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        GameObject* thing = Make(c.templ, {0, 3});
        auto* body = thing->GetComponent<Rigidbody2D>();
        // A kinematic body keeps the velocity it is given. Under gravity the vertical speed would
        // change with each step and the case would no longer test the numbers it lists.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        auto* sound = thing->GetComponent<RollingSound>();
        ASSERT_NE(sound, nullptr);
        t.Step();
        body->SetVelocity(c.velocity);
        t.Step();
        EXPECT_FALSE(sound->audioSource->isPlaying()) << "silent until the hero touches it";
        // A plain block with the hero's tag is enough for the touch; no hero controller is
        // involved. As a trigger it overlaps the thing without pushing it, and with the same
        // velocity it stays on it while both move.
        GameObject* hero = Solid("Hero", {thing->transform()->position().x, 3}, {0.3f, 0.3f}, 0,
                                 std::string(GameConfig::Hero));
        hero->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        hero->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        hero->GetComponent<Rigidbody2D>()->SetVelocity(c.velocity);
        // A few steps, so that the touch can be reported and the sound can then respond to the
        // motion.
        t.Step(3);
        EXPECT_EQ(sound->audioSource->isPlaying(), c.heard);
    }
}

}  // namespace
}  // namespace tw::test
