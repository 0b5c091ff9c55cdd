#include "engine/render/ParticleBurst.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

TEST(ParticleBurstTest, BurstsLiveTheirLifetimeFallAndStop) {
    test::TestEngine t;
    auto* burst = GameObject::Create("Sparks")->AddComponent<ParticleBurst>();
    burst->count = 10;
    burst->lifetime = 0.5f;
    burst->lifetimeSpread = 0;
    burst->speed = 0;
    burst->speedSpread = 0;
    EXPECT_FALSE(burst->isPlaying());
    burst->Play();
    burst->Play();  // a second burst joins the first
    EXPECT_EQ(burst->particleCount(), 20);
    t.StepSeconds(0.25f);
    EXPECT_TRUE(burst->isPlaying());
    // Thrown at rest, they have fallen under gravity alone: ½ g t² below the object.
    EXPECT_NEAR(burst->bounds().center.y, -0.5f * 9.81f * 0.25f * 0.25f, 0.03f);
    t.StepSeconds(0.3f);
    EXPECT_FALSE(burst->isPlaying());

    burst->Play();
    Time::timeScale = 0;  // a paused level freezes its sparks
    t.StepSeconds(1);
    EXPECT_EQ(burst->particleCount(), 10);
    Time::timeScale = 1;
    burst->Stop();
    EXPECT_FALSE(burst->isPlaying());
}

TEST(ParticleBurstTest, EveryEnableIsAFreshBurstForPooledEffects) {
    test::TestEngine t;
    GameObject* fx = GameObject::Create("Fx");
    fx->SetActive(false);
    auto* burst = fx->AddComponent<ParticleBurst>();
    burst->count = 8;
    burst->lifetime = 5;
    burst->playOnAwake = true;
    fx->SetActive(true);
    EXPECT_EQ(burst->particleCount(), 8);
    fx->SetActive(false);  // returned to the pool before it played out
    EXPECT_EQ(burst->particleCount(), 0);
    fx->SetActive(true);  // spawned again
    EXPECT_EQ(burst->particleCount(), 8);
}

}  // namespace
}  // namespace tw
