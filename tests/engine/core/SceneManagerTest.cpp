#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

TEST(SceneManager, LoadReplacesTheSceneAndKeepsDontDestroyOnLoadObjects) {
    TestEngine t;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Alpha");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    Ref<GameObject> keeper(GameObject::Find("Keeper"));
    Ref<GameObject> widget(GameObject::Find("Widget1"));
    t.engine().DontDestroyOnLoad(keeper.Get());
    ASSERT_TRUE(SceneManager::LoadScene(1));  // at the end of this frame
    EXPECT_TRUE(widget);
    t.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Beta");
    EXPECT_FALSE(widget);
    EXPECT_TRUE(keeper);
    EXPECT_NE(GameObject::Find("Thing"), nullptr);
}

TEST(SceneManager, BackgroundLoadWaitsUntilReleased) {
    TestEngine t;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    auto op = SceneManager::LoadSceneAsync("Beta");
    op->allowSceneActivation = false;
    // The file is parsed on a worker thread: give it real time.
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        t.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    t.Step(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Alpha");
    op->allowSceneActivation = true;
    t.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Beta");
}

TEST(SceneManager, MissingSceneIsAnErrorAndNothingChanges) {
    TestEngine t;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Gamma"));
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_FALSE(SceneManager::LoadSceneNow("../Alpha"));
    EXPECT_TRUE(log.Contains("scene \"Gamma\" does not exist"));
    EXPECT_TRUE(log.Contains("no scene at build index 7"));
    t.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Alpha");
}

}  // namespace
}  // namespace tw::test
