/*
 * Runs fluid particles against colliders and bodies: pooling in a box, contact events, triggers,
 * lifetimes, floating and pushing. Each test builds its scene with the fixture's helpers, lets
 * simulated time pass and then reads the particles or the counters. Most limits in the checks
 * follow from the box that Container builds, so changing its sizes shifts them.
 */
#include <gtest/gtest.h>

#include "engine/fluid/FluidParticle.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/fluid/FluidWorld.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/Probe.h"

namespace tw::test {
namespace {

// A pool that swallows the drops reaching it, as the game's lava pools do.
class Swallow : public Behaviour {
public:
    // The two flags start true and are combined with each new drop, so one bad drop turns them
    // false for the rest of the test. With no drops they stay true, so they mean something only
    // beside a checked entered count.
    int entered = 0, exited = 0;
    bool taggedWater = true, carriedParticle = true;
    void OnTriggerEnter2D(Collider2D* other) override {
        ++entered;
        taggedWater = taggedWater && other->CompareTag("Water");
        auto* p = other->GetComponent<FluidParticle>();
        carriedParticle = carriedParticle && p != nullptr;
        if (p) p->Deactivate();
    }
    void OnTriggerExit2D(Collider2D*) override { ++exited; }
};

class FluidTest : public PhysicsTest {
protected:
    // An open box: ground from x −1 to 1 at y 0, walls 0.1 thick up to y 3.
    void Container() {
        // The ground's centre is at −0.25 and its height is 0.5, so its top lies at y 0. The
        // walls' centres at ±1.05 less half their thickness put the inner faces at ±1.
        Box(Make("Ground", {0, -0.25f}), {2.4f, 0.5f})->gameObject()->SetTag("Ground");
        Box(Make("WallL", {-1.05f, 1.5f}), {0.1f, 3});
        Box(Make("WallR", {1.05f, 1.5f}), {0.1f, 3});
    }
    FluidSpawner* Spawner(Vector2 at, int limit, FluidEmission kind = FluidEmission::Filling) {
        GameObject* go = Make("Water", at);
        // The object is inactive while the spawner is added, so that kind, limit and rate are in
        // place when it becomes active. Tests set the shape and starting velocity after this
        // returns, before any time passes.
        go->SetActive(false);
        auto* s = go->AddComponent<FluidSpawner>();
        s->emission = kind;
        s->limit = limit;
        s->rate = 400;
        go->SetActive(true);
        return s;
    }
    // Gives 0 when there are no particles, so check aliveCount first, or an empty box would pass
    // as settled.
    static float Speed(const FluidSpawner* s) {
        float fastest = 0;
        for (const FluidParticle* p : s->particles()) fastest = std::max(fastest, p->velocity().magnitude());
        return fastest;
    }
};

TEST_F(FluidTest, PoolsInABoxWithoutLeakingAndTheObjectsFollow) {
    Container();
    FluidSpawner* s = Spawner({0, 2}, 150);
    s->shape = FluidSpawnShape::Box;
    s->shapeSize = {1.6f, 0.6f};
    s->initialVelocity = {0, -3};  // poured hard, so the first particles hit the ground fast
    Seconds(8);
    ASSERT_EQ(s->aliveCount(), 150);
    float top = 0;
    for (const FluidParticle* p : s->particles()) {
        const Vector3 at = p->transform()->position();
        ASSERT_GT(at.y, 0.0f) << "through the ground";
        ASSERT_LT(std::fabs(at.x), 1.0f) << "through a wall";
        top = std::max(top, at.y);
        EXPECT_TRUE(p->CompareTag("Water"));
    }
    EXPECT_LT(top, 1.2f) << "a pool about 0.8 deep, not a heap";
    EXPECT_LT(Speed(s), 0.5f) << "settled";
}

TEST_F(FluidTest, HittingAWiredObjectRaisesTheEventOnceWithThePair) {
    Container();
    FluidSpawner* s = Spawner({0.5f, 1}, 1);
    std::vector<std::pair<GameObject*, GameObject*>> hits;
    s->OnCollision.AddListener([&](GameObject* particle, GameObject* other) { hits.push_back({particle, other}); });
    Seconds(3);  // falls, bounces a little and rests on the ground
    ASSERT_EQ(s->aliveCount(), 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].first, s->particles()[0]->gameObject());
    EXPECT_EQ(hits[0].second->name(), "Ground");
}

TEST_F(FluidTest, TheCollisionEventIsWiredInTheLevelFile) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("FluidWired"));
    Seconds(3);
    auto* listener = GameObject::Find("Listener")->GetComponent<Probe>();
    EXPECT_EQ(listener->calls, std::vector<std::string>{"Pair:Drop particle 0,Ground"});
}

TEST_F(FluidTest, ATriggerPoolHearsTheDropsAndSwallowingFreesTheirSlots) {
    Container();
    GameObject* pool = Make("Pool", {0, 0.3f});
    Box(pool, {1.8f, 0.6f}, true);
    auto* swallow = pool->AddComponent<Swallow>();
    FluidSpawner* s = Spawner({0, 2}, 20);
    s->shape = FluidSpawnShape::Line;
    s->shapeSize = {1, 0};
    Seconds(3);
    EXPECT_EQ(swallow->entered, 20);
    EXPECT_TRUE(swallow->taggedWater);
    EXPECT_TRUE(swallow->carriedParticle);
    EXPECT_EQ(swallow->exited, 20) << "a swallowed drop leaves the pool";
    EXPECT_EQ(s->aliveCount(), 0);
    EXPECT_EQ(Engine::Get().System<FluidWorld>().particleCount(), 0);
    // The freed slots are used again: the same objects come back.
    s->Play();
    Seconds(0.2f);
    EXPECT_GT(s->aliveCount(), 0);
    const size_t objects = Engine::Get().ObjectCount();
    Seconds(3);
    EXPECT_EQ(swallow->entered, 40);
    EXPECT_EQ(Engine::Get().ObjectCount(), objects);
}

TEST_F(FluidTest, TheTimedKindExpiresParticlesAndTheFillingKindKeepsThem) {
    Container();
    FluidSpawner* timed = Spawner({-0.5f, 1}, 100, FluidEmission::Timed);
    timed->particleLifetime = 0.5f;
    timed->rate = 20;
    Seconds(1);
    // Made at 20 a second, each gone after half a second: about ten alive at any time.
    EXPECT_NEAR(timed->aliveCount(), 10, 2);
    // With emission stopped, no new particle can blur the count. The loop below keeps the last one
    // listed, and the others use up their half second within the next second.
    timed->Stop();
    FluidParticle* keep = nullptr;
    for (FluidParticle* p : timed->particles()) keep = p;
    ASSERT_NE(keep, nullptr);
    keep->lifetime = -1;  // below zero: for ever
    Seconds(1);
    EXPECT_EQ(timed->aliveCount(), 1);

    FluidSpawner* filling = Spawner({0.5f, 1}, 30);
    Seconds(4);
    EXPECT_EQ(filling->aliveCount(), 30);
    EXPECT_FALSE(filling->isEmitting()) << "a filling emits its amount once";
    // Switched to the timed kind, a particle given a lifetime expires.
    filling->SetEmission(FluidEmission::Timed);
    filling->particles()[0]->lifetime = 0.2f;
    Seconds(0.5f);
    EXPECT_EQ(filling->aliveCount(), 29);
}

TEST_F(FluidTest, ALightCrateFloatsOnThePool) {
    Container();
    FluidSpawner* s = Spawner({0, 1}, 300);
    s->shape = FluidSpawnShape::Box;
    s->shapeSize = {1.8f, 1.0f};
    Seconds(4);
    float surface = 0;
    for (const FluidParticle* p : s->particles()) surface = std::max(surface, p->transform()->position().y);
    GameObject* crate = Make("Crate", {0, surface + 0.5f});
    Body(crate)->SetMass(0.03f);  // a third as dense as the liquid
    Box(crate, {0.3f, 0.3f});
    Seconds(3);
    // Half the crate's height is 0.15, so at this limit an upright crate has its top edge level
    // with the surface measured before it fell in.
    EXPECT_GT(crate->transform()->position().y, surface - 0.15f) << "sank into the pool";
}

TEST_F(FluidTest, PushesALightBodyAndIsSweptByAMovingBar) {
    Container();
    GameObject* crate = Make("Crate", {-0.6f, 0.15f});
    Rigidbody2D* body = Body(crate);
    body->SetMass(0.2f);  // as much as about twenty particles
    Box(crate, {0.3f, 0.3f});
    FluidSpawner* s = Spawner({0.8f, 0.3f}, 60);
    s->shape = FluidSpawnShape::Box;
    s->shapeSize = {0.2f, 0.4f};
    s->initialVelocity = {-4, 0};  // a jet along the ground at the crate
    Seconds(1.5f);
    // The crate starts at −0.6 with its left side at −0.75, so it can move 0.25 before the wall
    // stops it; a shift of 0.1 counts as pushed.
    EXPECT_LT(crate->transform()->position().x, -0.7f) << "the crate was not pushed";

    // A bar sweeping right through the pool carries the liquid with it.
    GameObject* bar = Make("Bar", {-0.8f, 0.3f});
    // At 1.2 a second, one second takes the bar from x −0.8 to about 0.4, short of the right wall.
    Body(bar, RigidbodyType2D::Kinematic)->SetVelocity({1.2f, 0});
    Box(bar, {0.1f, 0.5f});
    Seconds(1);
    bar->GetComponent<Rigidbody2D>()->SetVelocity({});
    const float barX = bar->transform()->position().x;
    int behind = 0;
    // Particles above 0.55, the bar's top edge (0.3 + 0.25), are left out because they may have
    // gone over it. With all 60 alive, fewer than 12 may be behind.
    for (const FluidParticle* p : s->particles())
        if (p->transform()->position().x < barX && p->transform()->position().y < 0.55f) ++behind;
    EXPECT_LT(behind, s->aliveCount() / 5) << "particles were left where the bar passed";
}

}  // namespace
}  // namespace tw::test
