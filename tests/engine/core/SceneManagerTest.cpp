#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"
#include "tests/support/ThreadingMode.h"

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

// A background load reads its file on a thread natively and on the frame loop single-threaded.
class SceneBackgroundLoad : public ThreadingModeTest<> {
protected:
    void TearDown() override { SceneManager::SetBackgroundLoads(false); }
};
INSTANTIATE_TEST_SUITE_P(, SceneBackgroundLoad, BothThreadingModes(), ThreadingName);

TEST_P(SceneBackgroundLoad, WaitsUntilReleased) {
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

// With background loads on, single-threaded, the file is read after the frame that asked for it, so
// the scene comes a frame later, as from a thread that took a frame; the frame itself never waits.
TEST_P(SceneBackgroundLoad, WithBackgroundLoadsTheFileIsReadAfterTheFrame) {
    if (!SingleThreaded()) GTEST_SKIP() << "a thread takes as long as it takes";
    TestEngine t;
    SceneManager::SetBackgroundLoads(true);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
    auto op = SceneManager::LoadSceneAsync("Beta");
    EXPECT_EQ(Background::PendingFrameWork(), 1u);
    t.Step();
    EXPECT_FLOAT_EQ(op->progress(), 0.3f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Alpha");
    EXPECT_EQ(Background::PendingFrameWork(), 0u);
    t.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Beta");

    // A load given up before its file was read never reads it.
    SceneManager::LoadSceneAsync("Alpha");
    SceneManager::ResetPending();
    EXPECT_EQ(Background::PendingFrameWork(), 0u);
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
