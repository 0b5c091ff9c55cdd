// The shipped level scenes and effect templates: every level opens with its camera and solid ground,
// the build list holds every level in order, and the pooled effects finish before they are returned.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/levels/HandMadeLevels.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

std::string GameContent() { return test::ShippedContent().string(); }

// Up to `count` stand-ins spread over the game, the first and the last among them.
std::vector<int> SomeStandIns(size_t count) {
    const std::vector<int> all = test::StandInLevels();
    if (all.size() <= count) return all;
    std::vector<int> picked;
    for (size_t i = 0; i < count; ++i) picked.push_back(all[i * (all.size() - 1) / (count - 1)]);
    return picked;
}

// The game's layer names for the test, the engine's defaults again afterwards.
class GameLayers {
public:
    GameLayers() {
        for (int i = 0; i < 32; ++i) saved_[i] = Layers::LayerToName(i);
        std::string error;
        loaded_ = Layers::LoadNames(error);
        error_ = error;
    }
    ~GameLayers() {
        for (int i = 0; i < 32; ++i) Layers::SetName(i, saved_[i]);
    }
    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }

private:
    std::array<std::string, 32> saved_;
    bool loaded_ = false;
    std::string error_;
};

class PlaceholderLevelsTest : public ::testing::Test {
protected:
    GameLayers layers_;  // before the engine, so the scenes resolve "Ground"
    test::TestEngine t_{GameContent()};
};

// Drops a small ball at x from `height` above y and returns where it came to rest.
float DropBallOnto(test::TestEngine& t, float x, float y, float height = 1.5f) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({x, y + height, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    t.StepSeconds(2.0f);
    return ball->transform()->position().y - 0.1f;
}

TEST_F(PlaceholderLevelsTest, BuildListHoldsStartupMainAndEveryLevelInOrder) {
    ASSERT_TRUE(layers_.loaded()) << layers_.error();
    ASSERT_EQ(SceneManager::BuildList().size(), 102u);
    EXPECT_EQ(SceneManager::NameOf(0), "LoadingGame");
    EXPECT_EQ(SceneManager::NameOf(1), "Main");
    for (int level = 0; level < 100; ++level)
        EXPECT_EQ(SceneManager::NameOf(2 + level), "Level " + std::to_string(level));
}

TEST_F(PlaceholderLevelsTest, LevelsOpenWithTheirCameraAndSolidGroundAndNoBackground) {
    // Stand-ins only: the hand-made levels are played by LevelReplayTest.
    const std::vector<int> standIns = SomeStandIns(7);
    if (standIns.empty()) GTEST_SKIP() << "every level is built by hand";
    for (int level : standIns) {
        SCOPED_TRACE("Level " + std::to_string(level));
        ASSERT_TRUE(SceneManager::LoadSceneNow("Level " + std::to_string(level)));
        t_.Step();

        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->gameObject()->tag(), "MainCamera");
        EXPECT_FLOAT_EQ(camera->orthographicSize, 6.4f);
        EXPECT_FLOAT_EQ(camera->transform()->position().z, -10.0f);

        // The band's picture belongs to the persistent scene, never to a level.
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            for (SpriteRenderer* s : root->GetComponentsInChildren<SpriteRenderer>()) {
                EXPECT_FALSE(s->sprite.starts_with("bg_")) << root->name();
                EXPECT_TRUE(SpriteRenderer::Info(s->sprite).found) << s->sprite;
            }

        GameObject* ground = GameObject::Find("Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->tag(), "Ground");
        EXPECT_EQ(ground->layer(), Layers::NameToLayer("Ground"));
        EXPECT_NEAR(DropBallOnto(t_, 0, ground->transform()->position().y), ground->transform()->position().y,
                    0.03f);

        // Each platform stands where it is drawn: a ball lands on the top of its picture.
        int platforms = 0;
        // A copy: the balls dropped below join the scene's roots.
        const std::vector<GameObject*> roots = SceneManager::GetActiveScene()->GetRootGameObjects();
        for (GameObject* root : roots) {
            if (!root->name().starts_with("Platform ")) continue;
            ++platforms;
            SCOPED_TRACE(root->name());
            EXPECT_EQ(root->tag(), "Ground");
            EXPECT_EQ(root->layer(), Layers::NameToLayer("Ground"));
            auto* sprite = root->GetComponent<SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            const Bounds drawn = sprite->bounds();
            EXPECT_LE(drawn.max().x, 3.6f);
            EXPECT_GE(drawn.min().x, -3.6f);
            EXPECT_NEAR(DropBallOnto(t_, drawn.center.x, drawn.max().y), drawn.max().y, 0.03f);
        }
        EXPECT_GE(platforms, 2);
    }
}

TEST_F(PlaceholderLevelsTest, LevelsDifferFromEachOther) {
    const std::vector<int> standIns = SomeStandIns(3);
    if (standIns.size() < 2) GTEST_SKIP() << "fewer than two stand-ins are left";
    std::vector<Vector3> first;
    for (int level : standIns) {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Level " + std::to_string(level)));
        t_.Step();
        std::vector<Vector3> layout;
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->name().starts_with("Platform ")) layout.push_back(root->transform()->position());
        if (level == standIns.front()) {
            first = layout;
            continue;
        }
        bool same = layout.size() == first.size();
        for (size_t i = 0; same && i < layout.size(); ++i) same = (layout[i] - first[i]).magnitude() < 0.01f;
        EXPECT_FALSE(same) << "Level " << level << " repeats Level " << standIns.front() << "'s platforms";
    }
}

int ParticlesOf(GameObject* fx) {
    int n = 0;
    for (ParticleBurst* b : fx->GetComponentsInChildren<ParticleBurst>()) n += b->particleCount();
    return n;
}

// Each effect is returned to the pool after a fixed delay; it must have played out by then, or the
// last puffs would vanish at once.
TEST_F(PlaceholderLevelsTest, EffectsPlayWhenSpawnedAndFinishBeforeTheyAreReturned) {
    struct Case {
        const char* prefab;
        float returnedAfter;  // seconds
    };
    for (Case c : {Case{"prefabs/FxSmokeLava", 0.7f}, Case{"prefabs/FxChestBurn", 0.7f},
                   Case{"prefabs/FxBreakBubble", 1.0f}, Case{"prefabs/FxSmokeLavaWater", 2.0f}}) {
        SCOPED_TRACE(c.prefab);
        GameObject* fx = Pool::Spawn(Prefab{c.prefab}, {1, 2, 0});
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->layer(), Layers::NameToLayer("Effect"));
        t_.Step();
        EXPECT_GT(ParticlesOf(fx), 0);
        t_.StepSeconds(c.returnedAfter - 2.0f / 60.0f);
        EXPECT_EQ(ParticlesOf(fx), 0);
        Pool::Despawn(fx);
    }
}

}  // namespace
}  // namespace tw
