// The liquid handlers: water that counts the lava it meets and forms its stone, the zippy water
// that turns to stone, the sounding grounds, blobs that cool, and the lava pipe's flaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/fluid/FluidParticle.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/pool/Pool.h"
#include "game/core/GameManager.h"
#include "game/fluids/LiquidBlobs.h"
#include "game/fluids/LiquidHandlers.h"
#include "game/fluids/LiquidSequences.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

// Drives the liquid handlers mostly by calling their collision and trigger callbacks by hand,
// passing objects that are told apart by tag, so a case needs no real contact. Each test then
// reads the effects off the scene: which objects are still active, which were retagged, and what
// the handler counted. Effects that take time, such as returning smoke or turning flaps, are
// checked after stepping the fixture's clock. The last test works the other way round: a pipe
// prefab pours real particles onto a floor and its sound is observed.
class LiquidHandlersTest : public MainSceneFixture {
protected:
    // The object gets no component here, so a test that passes it to a trigger callback adds the
    // collider itself.
    static GameObject* Tagged(const std::string& tag, Vector2 at = {}) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        go->transform()->SetPosition({at.x, at.y, 0});
        return go;
    }
    // Starts out visible, so finding it hidden after Awake shows that the handler did it.
    static GameObject* Stone() {
        GameObject* stone = Tagged("StoneLava");
        stone->SetActive(true);
        return stone;
    }
    // A real particle of a water spout, to see its lifetime and its spawner change.
    static FluidParticle* WaterParticle(FluidSpawner*& spout) {
        GameObject* go = GameObject::Create("Spout");
        go->transform()->SetPosition({0, 3, 0});
        spout = go->AddComponent<FluidSpawner>();
        spout->playOnAwake = false;
        // Starts as Filling so that a later switch to Timed can be seen.
        spout->emission = FluidEmission::Filling;
        spout->limit = 5;
        spout->Emit(1);
        return spout->particles().front();
    }
};

TEST_F(LiquidHandlersTest, TheFortiethLavaParticleFormsTheStoneAndLaterOnesOnlyCount) {
    struct Case {
        const char* filler;
        int lava;
        bool stone;
    };
    // 39 and 40 sit on either side of the threshold, while 41 and 46 show the count running on
    // past it.
    for (Case c : {Case{"57", 39, false}, Case{"57", 40, true}, Case{"57", 46, true}, Case{"63", 39, false},
                   Case{"63", 40, true}, Case{"63", 41, true}}) {
        SCOPED_TRACE(std::string(c.filler) + " after " + std::to_string(c.lava));
        GameObject* stone = Stone();
        GameObject* owner = GameObject::Create("Water");
        // Both fillers are held through a Water2D_FillerLv57 pointer, which works because
        // Water2D_FillerLv63 converts to it, so one loop body covers the two.
        Water2D_FillerLv57* filler = std::string(c.filler) == "57" ? owner->AddComponent<Water2D_FillerLv57>()
                                                                   : owner->AddComponent<Water2D_FillerLv63>();
        filler->StoneLave = stone;
        // Awake hides StoneLave, so the field has to be set before this call.
        filler->Awake();
        EXPECT_FALSE(stone->activeSelf());  // hidden until the water has done its work
        GameObject* lava = Tagged("Lava");
        // Stays -1 until the stone first shows, and then keeps that first drop number. With 46
        // drops it still ends at 40, which catches a stone that appears early or late.
        int stoneShownAt = -1;
        for (int i = 1; i <= c.lava; ++i) {
            GameObject* drop = Tagged("Water");
            filler->OnCollisionLavaGround(drop, lava);
            EXPECT_FALSE(drop->activeSelf());  // each water drop is spent on the lava
            if (stone->activeSelf() && stoneShownAt < 0) stoneShownAt = i;
        }
        EXPECT_EQ(filler->_count, c.lava);
        EXPECT_EQ(stone->activeSelf(), c.stone);
        if (c.stone) {
            EXPECT_EQ(stoneShownAt, 40);
            // Hiding the stone again shows that later particles leave it alone.
            stone->SetActive(false);
            // One drop beyond those counted above: the 41st in the 40 case, the 47th in the 46
            // case. A handler that showed the stone at every count from 40 up would bring it back
            // here.
            filler->OnCollisionLavaGround(Tagged("Water"), lava);
            EXPECT_FALSE(stone->activeSelf());
        }
        EXPECT_TRUE(lava->activeSelf());  // the lava itself stays
    }
}

TEST_F(LiquidHandlersTest, WhatAWaterParticleMeetsDecidesItsFate) {
    // (filler, what it meets, particle still in play, ground retagged Water)
    struct Case {
        const char* filler;
        const char* met;
        bool stays;
        bool retagged;
    };
    // The same tag can end differently per filler. RockLava spends a particle of 63 but not of 57,
    // StoneLava spends one of 57 but not of 33, and 63 leaves the sounding ground's tag alone
    // where the other two change it.
    for (Case c : {Case{"57", "GroundWaterSound", true, true}, Case{"57", "Ground", false, false},
                   Case{"57", "StoneLava", false, false}, Case{"57", "RockLava", true, false},
                   Case{"57", "Hero", true, false}, Case{"63", "GroundWaterSound", true, false},
                   Case{"63", "RockLava", false, false}, Case{"63", "Ground", false, false},
                   Case{"33", "GroundWaterSound", true, true}, Case{"33", "Ground", false, false},
                   Case{"33", "StoneLava", true, false}}) {
        SCOPED_TRACE(std::string(c.filler) + " meets " + c.met);
        GameObject* owner = GameObject::Create("Filler");
        FluidSpawner* spout = nullptr;
        // A spawned particle is needed here instead of a bare tagged object, because the 63 case
        // changes the particle's lifetime and its spawner.
        FluidParticle* particle = WaterParticle(spout);
        GameObject* met = Tagged(c.met);
        const std::string f = c.filler;
        if (f == "33") owner->AddComponent<Water2D_FillerLv33>()->OnCollisionLavaGround(particle->gameObject(), met);
        if (f == "57") owner->AddComponent<Water2D_FillerLv57>()->OnCollisionLavaGround(particle->gameObject(), met);
        if (f == "63") owner->AddComponent<Water2D_FillerLv63>()->OnCollisionLavaGround(particle->gameObject(), met);
        EXPECT_EQ(particle->gameObject()->activeSelf(), c.stays);
        // Once retagged, the ground no longer matches GroundWaterSound, so a later particle meets
        // it as plain Water.
        EXPECT_EQ(met->CompareTag("Water"), c.retagged);
        if (f == "63" && std::string(c.met) == "GroundWaterSound") {
            // The splash dries the pour up: timed emission, one second left for this particle.
            EXPECT_EQ(spout->emission, FluidEmission::Timed);
            // No frame is stepped after the callback, so the lifetime can be compared with the
            // full second.
            EXPECT_FLOAT_EQ(particle->lifetime, 1.0f);
        }
    }
}

TEST_F(LiquidHandlersTest, LavaFillerFizzlesOnceOnASoundingGroundAndVanishesOnStone) {
    GameObject* owner = GameObject::Create("Lava");
    auto* filler = owner->AddComponent<Lava2D_FillerLv57>();
    GameObject* sounding = Tagged("GroundWaterSound");
    GameObject* first = Tagged("Lava");
    filler->OnCollisionLavaGround(first, sounding);
    EXPECT_TRUE(sounding->CompareTag("Water"));
    EXPECT_TRUE(first->activeSelf());
    GameObject* onStone = Tagged("Lava");
    filler->OnCollisionLavaGround(onStone, Tagged("StoneLava"));
    EXPECT_FALSE(onStone->activeSelf());
    // Plain ground leaves lava in play, unlike the water fillers above, which lose their particle
    // on it.
    GameObject* onGround = Tagged("Lava");
    filler->OnCollisionLavaGround(onGround, Tagged("Ground"));
    EXPECT_TRUE(onGround->activeSelf());
}

TEST_F(LiquidHandlersTest, ZippyWaterTurnsToStoneAtItsCountAndSmokesForEachLavaDrop) {
    struct Case {
        int max;
        int drops;
        bool stone;
    };
    // Each limit is tried one drop short and exactly met, and using two limits shows that the
    // threshold comes from MaxCountFromStone.
    for (Case c : {Case{10, 9, false}, Case{10, 10, true}, Case{3, 3, true}, Case{3, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.drops) + " of " + std::to_string(c.max));
        GameObject* stone = Stone();
        GameObject* water = GameObject::Create("Zippy");
        auto* zippy = water->AddComponent<WaterZippyController>();
        zippy->StoneLava = stone;
        zippy->MaxCountFromStone = c.max;
        zippy->Awake();
        // Puffs returned in one case are still pooled in the next, so the expectations are
        // relative to this number. From an empty pool, the first case leaves 9 pooled. The second
        // takes those 9 plus a new one and returns 10, and the third takes 3, leaving 7 until they
        // come back.
        const int pooledBefore = Pool::PooledCount(GameManager::Instance->FxSmokeLavaWater);
        for (int i = 0; i < c.drops; ++i) {
            GameObject* drop = Tagged("Lava", {0.1f * i, 0});
            zippy->OnTriggerEnter2D(drop->AddComponent<CircleCollider2D>());
            EXPECT_FALSE(drop->activeSelf());
        }
        EXPECT_EQ(zippy->count, c.drops);
        EXPECT_EQ(stone->activeSelf(), c.stone);
        EXPECT_EQ(water->activeSelf(), !c.stone);
        const Prefab& puff = GameManager::Instance->FxSmokeLavaWater;
        EXPECT_EQ(Pool::PooledCount(puff), std::max(0, pooledBefore - c.drops));  // one puff out per drop
        // In the cases that form the stone the water object is already inactive by now, so the
        // puffs must find their way back without it.
        t.StepSeconds(2.1f);  // and every puff back in the pool
        EXPECT_EQ(Pool::PooledCount(puff), std::max(pooledBefore, c.drops));
    }
}

TEST_F(LiquidHandlersTest, ALavaBlobCoolsOnWaterAndALeafBallBurnsInLava) {
    GameObject* blob = Tagged("Lava");
    auto* lava = blob->AddComponent<LavaLevel66>();
    lava->Lava = Tagged("Hot");
    lava->Rock = Tagged("Cold");
    // Hidden by hand so that its showing after the water hit can only come from the blob.
    lava->Rock->SetActive(false);
    Collision2D hit;
    hit.gameObject = Tagged("Ground");
    lava->OnCollisionEnter2D(hit);  // not destroyed: DestroyCollisionGround is off
    t.Step();
    EXPECT_TRUE(static_cast<bool>(Ref<GameObject>(blob)));
    hit.gameObject = Tagged("Water");
    lava->OnCollisionEnter2D(hit);
    EXPECT_FALSE(lava->Lava->activeSelf());
    EXPECT_TRUE(lava->Rock->activeSelf());

    // Held by Ref because the ball is destroyed: the reference then tests false, where a raw
    // pointer would dangle.
    Ref<GameObject> ball = Tagged("Leaves_ball");
    ball->AddComponent<Laves_ballLv18>()->OnTriggerEnter2D(Tagged("Lava")->AddComponent<CircleCollider2D>());
    // Gives the destruction a frame to take effect before the reference is tested.
    t.Step();
    EXPECT_FALSE(ball);
}

TEST_F(LiquidHandlersTest, APipeOpensItsFlapsThenLightsAndAFireIsPutOutOnce) {
    GameObject* pipe = GameObject::Create("Pipe");
    auto* lava = pipe->AddComponent<LavaPipeControllerLv31>();
    GameObject* left = GameObject::Create("Left", pipe->transform());
    GameObject* right = GameObject::Create("Right", pipe->transform());
    lava->PipeLeft = left->transform();
    lava->PipeRight = right->transform();
    // The flaps mirror each other: closed is 60 degrees on the left and -60 on the right, and open
    // is 0.
    lava->AngleClosePipeLeft = {0, 0, 60};
    lava->AngleClosePipeRight = {0, 0, -60};
    lava->StatusOff = Tagged("Light");
    // The first frame lets the controller put the light out, which Tagged left on.
    t.Step();
    EXPECT_FALSE(lava->StatusOff->activeSelf());
    lava->ClosePipeLava();
    t.StepSeconds(0.4f);
    EXPECT_NEAR(left->transform()->localEulerAngles().z, 60, 0.5f);
    EXPECT_FALSE(lava->StatusOff->activeSelf());
    lava->OpenPipeLava();
    // Sampled partway through: the light is still off 0.2 s after opening and on by 0.4 s, which
    // ties it to the end of the turn and not to the call.
    t.StepSeconds(0.2f);
    EXPECT_FALSE(lava->StatusOff->activeSelf());  // lit only once the flaps are open
    t.StepSeconds(0.2f);
    EXPECT_TRUE(lava->StatusOff->activeSelf());
    EXPECT_NEAR(right->transform()->localEulerAngles().z, 0, 0.5f);

    GameObject* fire = Tagged("Fire");
    auto* tap = GameObject::Create("Tap")->AddComponent<WoodTapLv12>();
    tap->FireFx = fire;
    // Counted after the fire and the tap exist, so only objects made from here on raise the
    // number.
    const size_t before = SceneManager::GetActiveScene()->GetRootGameObjects().size();
    // Each call makes a new Water object that stays a root of the scene, which accounts for the 5
    // in the sums below. The remaining 1 is the puff from the call that put the fire out; the
    // other four add none.
    for (int i = 0; i < 5; ++i) tap->WoodTapDone(Tagged("Water"), fire);
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().size(), before + 5 + 1);  // one puff
    t.StepSeconds(WoodTapLv12::SmokeSeconds + 0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().size(), before + 5);  // and it is gone
}


TEST_F(LiquidHandlersTest, ThePipesLavaSizzlesWhereItLandsOnGroundOnly) {
    // StoneLava is the silent control: the same pour and the same wait, with only the floor's tag
    // changed.
    for (const char* floorTag : {"Ground", "StoneLava"}) {
        SCOPED_TRACE(floorTag);
        // Reloading clears the previous floor and pipe, whose lava and sound would otherwise carry
        // over into this round.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        MakeFloor()->SetTag(floorTag);
        GameObject* pipe = Instantiate(Prefab{"prefabs/fluids/LavaPipe"}, {0, 1.2f, 0}, Quaternion::identity());
        ASSERT_NE(pipe, nullptr);
        Transform* spout = pipe->transform()->Find("Spout");
        ASSERT_NE(spout, nullptr);
        auto* sound = spout->gameObject()->GetComponent<SoundLavaDrop>();
        // Asserted and not merely expected, because the lines after it dereference the pointer.
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(sound->audioSource.Get(), nullptr);
        // Waiting before Play shows that the sound depends on falling lava and does not start with
        // the prefab.
        t.StepSeconds(0.5f);
        EXPECT_FALSE(sound->audioSource->isPlaying()) << "quiet while the pipe is shut";
        spout->gameObject()->GetComponent<FluidSpawner>()->Play();
        t.StepSeconds(1.5f);  // the first drops have fallen the 1.2 units by now
        EXPECT_EQ(sound->audioSource->isPlaying(), std::string(floorTag) == "Ground");
    }
}
}  // namespace
}  // namespace tw::test
