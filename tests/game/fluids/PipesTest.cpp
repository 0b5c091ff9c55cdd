// Suction pipes, the rock pipe, the coffin and the lava bin's blob cycle, each in a small world on
// the main scene's managers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/fluids/CoffinController.h"
#include "game/fluids/LavaBin.h"
#include "game/fluids/SuctionPipes.h"
#include "game/hero/HeroController.h"
#include "tests/game/mechanisms/MainSceneFixture.h"

namespace tw::test {
namespace {

constexpr int kGroundLayer = 6, kHazardLayer = 8, kEffectLayer = 11;

class PipesTest : public MainSceneFixture {
protected:
    static GameObject* Floor(float top) {
        GameObject* go = GameObject::Create("Floor");
        go->SetTag("Ground");
        go->SetLayer(kGroundLayer);
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        return go;
    }
    static HeroController* Hero(Vector2 at) {
        return Instantiate(Prefab{"prefabs/Hero"}, {at.x, at.y, 0}, Quaternion::identity())->GetComponent<HeroController>();
    }
    static GameObject* Tagged(const std::string& tag) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        return go;
    }
    // A pipe whose mouth is `height` above the floor at y 0, its suction edge reaching 3 down.
    template <class Pipe>
    static Pipe* Mouth(float height, bool nonOff = false) {
        GameObject* parent = GameObject::Create("Pipe");
        parent->transform()->SetPosition({0, height, 0});
        GameObject* go = GameObject::Create("Mouth", parent->transform());
        auto* edge = go->AddComponent<EdgeCollider2D>();
        edge->SetPoints({{0, 0}, {0, -3}});
        edge->SetIsTrigger(true);
        auto* pipe = go->AddComponent<Pipe>();
        pipe->edge = edge;
        pipe->Fx = GameObject::Create("Fx", go->transform());
        pipe->GroundLayer = 1u << kGroundLayer;
        pipe->NonOffEffect = nonOff;
        pipe->Awake();
        return pipe;
    }
};

TEST_F(PipesTest, ASuctionMouthReachesTheGroundAndHidesItsEffectWhenBlocked) {
    // (kind, mouth height, effect kept on, edge length, effect shown)
    struct Case {
        const char* kind;
        float height;
        bool nonOff;
        float length;
        bool fx;
    };
    for (Case c : {Case{"166", 3.0f, false, 3.0f, true}, Case{"166", 0.8f, false, 0.8f, false},
                   Case{"166", 0.8f, true, 0.8f, true}, Case{"48", 0.8f, false, 1.0f, false},
                   Case{"48", 2.0f, false, 2.2f, true}, Case{"166", 9.0f, false, 5.0f, true}}) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.height));
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        Floor(0);
        absorb_pipeLv166* pipe = std::string(c.kind) == "48" ? Mouth<absorb_pipeLv48>(c.height, c.nonOff)
                                                             : Mouth<absorb_pipeLv166>(c.height, c.nonOff);
        t.Step(2);
        EXPECT_NEAR(-pipe->edge->points()[1].y, c.length, 0.02f);
        EXPECT_EQ(pipe->Fx->activeSelf(), c.fx);
        // Clear of the ground, the edge keeps its points one frame and then reaches 5.
    }
}

TEST_F(PipesTest, APipeHoldsTheHeroAndAWoodenBoxWhileTheyAreInItsPull) {
    auto* pipe = Mouth<absorb_pipeLv166>(3);
    HeroController* hero = Hero({0, 0});
    GameObject* box = Tagged("BoxWood");
    t.Step();
    Collider2D* heroCollider = hero->GetComponent<Collider2D>();
    Collider2D* boxCollider = box->AddComponent<CircleCollider2D>();
    pipe->OnTriggerEnter2D(heroCollider);
    pipe->OnTriggerEnter2D(boxCollider);
    EXPECT_TRUE(hero->IsLock);
    EXPECT_EQ(hero->HeroState, HeroState::Off);
    EXPECT_EQ(hero->transform()->parent(), pipe->transform());
    EXPECT_EQ(box->transform()->parent(), pipe->transform());
    pipe->OnTriggerExit2D(heroCollider);
    pipe->OnTriggerExit2D(boxCollider);
    EXPECT_FALSE(hero->IsLock);
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    EXPECT_EQ(box->transform()->parent(), nullptr);
}

TEST_F(PipesTest, ASwitchedPipeDrawsTheHeroUpToItsTargetAndLetsGoWhenSwitchedOff) {
    Floor(0);
    HeroController* hero = Hero({0.5f, 0});
    GameObject* go = GameObject::Create("Pipe");
    go->transform()->SetPosition({0, 3, 0});
    auto* pipe = go->AddComponent<Aabsorb_pipeLv23>();
    GameObject* target = GameObject::Create("Hold", go->transform());
    target->transform()->SetLocalPosition({0.5f, -0.9f, 0});
    pipe->TargetTransform = target->transform();
    pipe->FxActive = GameObject::Create("Fx");
    pipe->LayerHitCast = 1u << 3;
    t.StepSeconds(0.5f);
    EXPECT_FALSE(pipe->haveTarget);  // off: nothing is drawn
    pipe->Absorb_pipe_Active(true);
    EXPECT_TRUE(pipe->FxActive->activeSelf());
    t.StepSeconds(0.5f);
    ASSERT_TRUE(pipe->haveTarget);
    EXPECT_TRUE(hero->IsLock);
    EXPECT_EQ(hero->transform()->parent(), target->transform());
    EXPECT_NEAR(hero->transform()->position().y, 2.1f, 1e-3);
    EXPECT_FALSE(pipe->FxActive->activeSelf());  // gone once the hero is up
    pipe->Absorb_pipe_Active(false);
    EXPECT_FALSE(pipe->haveTarget);
    EXPECT_FALSE(hero->IsLock);
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    t.StepSeconds(1.5f);
    EXPECT_LT(hero->transform()->position().y, 0.1f);
}

TEST_F(PipesTest, TheRockPipeMakesFiveRocksAndEachPressTakesItsBarsLater) {
    GameObject* go = GameObject::Create("Pipe");
    auto* pipe = go->AddComponent<PipeLv127>();
    GameObject* rock = Tagged("RockBall");
    rock->SetActive(false);
    pipe->Rock = rock;
    for (int i = 0; i < 6; ++i) pipe->bar.emplace_back(Tagged("Bar"));
    auto rocks = [&] {
        int n = 0;
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root != rock && root->CompareTag("RockBall") && root->activeSelf()) ++n;
        return n;
    };
    pipe->ButtonSpawnRock();
    EXPECT_EQ(rocks(), 1);
    t.StepSeconds(0.35f);
    EXPECT_TRUE(pipe->bar[0]->activeSelf());
    t.StepSeconds(0.1f);
    EXPECT_FALSE(pipe->bar[0]->activeSelf());  // 0.4 s after the first press
    EXPECT_TRUE(pipe->bar[1]->activeSelf());
    for (int i = 0; i < 5; ++i) pipe->ButtonSpawnRock();
    EXPECT_EQ(pipe->CountRock, 5);
    EXPECT_EQ(rocks(), 5);  // the sixth press did nothing
    EXPECT_FLOAT_EQ(pipe->time, 0.4f + 5 * 0.05f);
    t.StepSeconds(1.0f);
    EXPECT_FALSE(pipe->bar[4]->activeSelf());
    EXPECT_TRUE(pipe->bar[5]->activeSelf());
}

TEST_F(PipesTest, TheCoffinSwallowsTheHeroOnceAndGivesItBackAsAMummy) {
    Floor(0);
    HeroController* hero = Hero({0, 0});
    GameObject* go = GameObject::Create("Coffin");
    auto* coffin = go->AddComponent<CoffinController>();
    t.Step();
    hero->transform()->SetLocalScale({-1, 1, 1});
    hero->AutoRun();  // it walks in
    Collider2D* touch = hero->GetComponent<Collider2D>();
    coffin->OnTriggerEnter2D(touch);
    coffin->OnTriggerEnter2D(touch);  // the second capsule: still one swallowing
    EXPECT_TRUE(hero->IsLock);
    EXPECT_FALSE(hero->IsRun);  // stopped inside, not sliding on past the coffin
    t.StepSeconds(0.7f);
    EXPECT_FALSE(hero->skeletonAnimation->gameObject()->activeSelf());
    t.StepSeconds(3.2f);
    EXPECT_TRUE(coffin->CoffinDone);
    EXPECT_TRUE(hero->IsMummies);
    EXPECT_FALSE(hero->IsLock);
    EXPECT_TRUE(hero->skeletonAnimation->gameObject()->activeSelf());
    EXPECT_GT(hero->transform()->localScale().x, 0);  // pushed out facing right
    coffin->OnTriggerEnter2D(touch);
    EXPECT_FALSE(hero->IsLock);  // a second visit is not swallowed
}

TEST_F(PipesTest, ALavaBlobRisesFallsLandsAndIsThrownAgain) {
    Floor(-2);
    GameObject* bin = GameObject::Create("Bin");
    auto* lava = bin->AddComponent<LavaBinLevel42>();
    GameObject* original = Instantiate(Prefab{"prefabs/fluids/LavaBlob"}, {0, 0, 0}, Quaternion::identity());
    original->SetActive(false);
    lava->lavaItem = original->GetComponent<LavaItemLevel42>();
    lava->spawnTime = 100;  // thrown by hand below
    lava->maxRangeLavaFall = 1;
    t.Step();
    ASSERT_EQ(lava->lavaItemsSpawned.size(), 30u);
    EXPECT_EQ(lava->lavaItemsSpawnedCount, 0);
    lava->AutoSpawnLava();
    ASSERT_EQ(lava->lavaItemsSpawned.size(), 31u);
    ASSERT_EQ(lava->lavaItemsSpawnedCount, 1);
    LavaItemLevel42* blob = lava->lavaItemsSpawned[0].Get();
    EXPECT_EQ(blob->spriteRenderer->maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
    // Thrown up past the fall height, it falls: shown, a trigger, with its trail.
    blob->rigidbody->SetBodyType(RigidbodyType2D::Kinematic);
    blob->transform()->SetPosition({0, 1.5f, 0});
    t.Step();
    ASSERT_TRUE(blob->isFall);
    EXPECT_EQ(blob->spriteRenderer->maskInteraction, SpriteMaskInteraction::None);
    EXPECT_TRUE(blob->lavaCollider->isTrigger());
    EXPECT_TRUE(blob->trail->enabled());
    EXPECT_EQ(blob->gameObject()->layer(), kEffectLayer);  // out of the boil's mask
    // Not yet high enough: the second blob stays in the bin.
    EXPECT_FALSE(lava->lavaItemsSpawned[1]->isFall);
    blob->rigidbody->SetBodyType(RigidbodyType2D::Dynamic);
    blob->rigidbody->SetVelocity({0, -6});
    t.Step();
    EXPECT_LT(blob->transform()->localScale().x, 1);  // stretched by its speed
    EXPECT_GT(blob->transform()->localScale().y, 1);
    blob->OnTriggerEnterGround(nullptr);
    EXPECT_FALSE(blob->spriteRenderer->enabled());
    t.StepSeconds(2.1f);
    EXPECT_FALSE(blob->gameObject()->activeSelf());
    ASSERT_EQ(lava->lavaItemsFree.size(), 1u);
    EXPECT_EQ(lava->lavaItemsSpawnedCount, 0);
    EXPECT_EQ(lava->lavaItemsSpawned.size(), 30u);
    // Reset for its next throw, and the next throw takes it first.
    EXPECT_FALSE(blob->isFall);
    EXPECT_FALSE(blob->lavaCollider->isTrigger());
    EXPECT_EQ(blob->gameObject()->layer(), kHazardLayer);
    lava->AutoSpawnLava();
    EXPECT_TRUE(blob->gameObject()->activeSelf());
    EXPECT_TRUE(lava->lavaItemsFree.empty());
    EXPECT_EQ(lava->lavaItemsSpawned.back().Get(), blob);
}

// The real template: its boil lifts the blobs, and a blob that turns to fall is left to gravity, so
// it drops out below the bin within its fall time, smokes on the ground and is later thrown again.
TEST_F(PipesTest, TheLavaBinTemplateRainsBlobsOutAndThrowsThemAgain) {
    Floor(-3);
    GameObject* bin = Instantiate(Prefab{"prefabs/fluids/LavaBin"}, {0, 0, 0}, Quaternion::identity());
    auto* lava = bin->GetComponent<LavaBinLevel42>();
    ASSERT_NE(lava, nullptr);
    constexpr int kFps = 60, kFallFrames = kFps * 3 / 2;  // from the fall height to the floor is about 1.1 s
    std::map<LavaItemLevel42*, int> fellAt;             // blob -> frame it turned to fall
    std::set<LavaItemLevel42*> landed;
    bool fellOut = false, smoked = false, thrownAgain = false, hovered = false;
    for (int frame = 0; frame < kFps * 12 && !thrownAgain; ++frame) {
        t.Step();
        for (const Ref<LavaItemLevel42>& ref : lava->lavaItemsSpawned) {
            LavaItemLevel42* blob = ref.Get();
            if (!blob || !blob->gameObject()->activeInHierarchy()) continue;
            if (!blob->isFall) {
                thrownAgain |= landed.count(blob) > 0;
                fellAt.erase(blob);
                continue;
            }
            fellAt.try_emplace(blob, frame);
            const bool inTheAir = blob->spriteRenderer->enabled();
            hovered |= inTheAir && frame - fellAt[blob] > kFallFrames;
            fellOut |= blob->transform()->position().y < -0.5f;  // below the bin's floor
            smoked |= blob->smokeEffect->isPlaying();
        }
        for (const Ref<LavaItemLevel42>& ref : lava->lavaItemsFree) landed.insert(ref.Get());
    }
    EXPECT_FALSE(hovered) << "a falling blob is held up in the boil";
    EXPECT_TRUE(fellOut);
    EXPECT_TRUE(smoked);
    EXPECT_FALSE(landed.empty());
    EXPECT_TRUE(thrownAgain);
    // Back in the bin a blob is on the layer the boil lifts again.
    for (LavaItemLevel42* blob : landed)
        if (blob->gameObject()->activeSelf() && !blob->isFall) EXPECT_EQ(blob->gameObject()->layer(), bin->layer());
}

}  // namespace
}  // namespace tw::test
