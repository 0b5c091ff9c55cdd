#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/pool/Pool.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

const Prefab kWidget{"prefabs/Widget"};

int Count(const std::string& entry) {
    return static_cast<int>(std::count(Probe::journal.begin(), Probe::journal.end(), entry));
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::journal.clear(); }
    TestEngine t;
};

TEST_F(PoolTest, ReusedInstanceIsEnabledAgainAtItsNewPose) {
    GameObject* a = Pool::Spawn(kWidget, {1, 2, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_TRUE(Pool::IsSpawned(a));
    a->transform()->SetLocalScale({0.2f, 0.2f, 1});  // an effect that shrank itself
    Pool::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Pool::PooledCount(kWidget), 1);
    Probe::journal.clear();

    GameObject* b = Pool::Spawn(kWidget, {3, 4, 0}, Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(a, b);
    EXPECT_EQ(Count("Widget.Awake"), 0);
    EXPECT_EQ(Count("Widget.OnEnable"), 1);
    EXPECT_EQ(Count("Knob.OnEnable"), 1);
    EXPECT_EQ(b->transform()->position(), (Vector3{3, 4, 0}));
    EXPECT_NEAR(b->transform()->eulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(b->transform()->localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(Pool::PooledCount(kWidget), 0);

    // A second spawn while the first is out makes another; under a parent it keeps its own local pose.
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    GameObject* c = Pool::Spawn(kWidget, holder->transform());
    EXPECT_NE(c, b);
    EXPECT_EQ(c->transform()->parent(), holder->transform());
    EXPECT_EQ(c->transform()->localPosition(), (Vector3{0, 0, 0}));
}

TEST_F(PoolTest, DelayedDespawnOutlivesTheSpawner) {
    GameObject* spawner = GameObject::Create("Spawner");
    spawner->AddComponent<Probe>();
    Ref<GameObject> fx = Pool::Spawn(kWidget, {0, 0, 0});
    Pool::Despawn(fx, 1.0f);
    Object::Destroy(spawner);
    t.StepSeconds(0.9f);
    EXPECT_TRUE(fx->activeSelf());
    t.StepSeconds(0.2f);
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(Pool::PooledCount(kWidget), 1);

    // A delayed return from an earlier use must not take the instance back from its next use.
    GameObject* again = Pool::Spawn(kWidget, {0, 0, 0});
    EXPECT_EQ(again, fx.Get());
    Pool::Despawn(again, 1.0f);
    t.StepSeconds(0.2f);
    Pool::Despawn(again);
    EXPECT_EQ(Pool::Spawn(kWidget, {0, 0, 0}), again);
    t.StepSeconds(1.0f);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_TRUE(Pool::IsSpawned(again));
}

TEST_F(PoolTest, SceneReplacementForgetsTheOldScenesInstances) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    Ref<GameObject> pooled = Pool::Spawn(kWidget, {0, 0, 0});
    Ref<GameObject> inUse = Pool::Spawn(kWidget, {1, 0, 0});
    // One under an object kept across scenes stays with the pool.
    GameObject* keeper = GameObject::Create("PoolKeeper");
    t.engine().DontDestroyOnLoad(keeper);
    Ref<GameObject> kept = Pool::Spawn(kWidget, {0, 0, 0}, Quaternion::identity(), keeper->transform());
    Pool::Despawn(pooled);
    Pool::Despawn(inUse, 0.5f);
    Pool::Despawn(kept);
    EXPECT_EQ(Pool::PooledCount(kWidget), 2);

    ASSERT_TRUE(SceneManager::LoadSceneNow("Beta"));
    EXPECT_FALSE(pooled);
    EXPECT_FALSE(inUse);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Pool::PooledCount(kWidget), 1);
    t.StepSeconds(1.0f);  // the old delayed return finds nothing and does nothing

    // Without a parent a spawn lands in the new scene, so the kept instance waits for a parented one.
    Probe::journal.clear();
    GameObject* fresh = Pool::Spawn(kWidget, {0, 0, 0});
    EXPECT_NE(fresh, kept.Get());
    EXPECT_EQ(Count("Widget.Awake"), 1);
    EXPECT_EQ(fresh->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(Pool::Spawn(kWidget, keeper->transform()), kept.Get());
}

TEST_F(PoolTest, DespawningAStrangerDestroysItWithAWarning) {
    LogCapture log;
    Ref<GameObject> stranger = GameObject::Create("Stranger");
    Pool::Despawn(stranger);
    t.Step();
    EXPECT_FALSE(stranger);
    EXPECT_TRUE(log.Contains("was not spawned by the pool"));
    EXPECT_EQ(Pool::Spawn(Prefab{"prefabs/Missing"}, {0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace tw::test
