#include "engine/core/Background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/StreamFeeder.h"
#include "engine/core/SceneManager.h"
#include "engine/services/DirectAds.h"
#include "engine/services/EventTable.h"
#include "engine/services/ServiceLoop.h"
#include "tests/support/TestEngine.h"
#include "tests/support/ThreadingMode.h"

namespace tw::test {
namespace {

class BackgroundTest : public ThreadingModeTest<> {};
INSTANTIATE_TEST_SUITE_P(, BackgroundTest, BothThreadingModes(), ThreadingName);

// A queue runs its pieces one at a time in the order posted, whichever of them is waited for first;
// going, it finishes what is left.
TEST_P(BackgroundTest, AQueueKeepsItsOrderAndFinishesWhatIsLeft) {
    std::atomic<int> ran[3] = {0, 0, 0};
    std::atomic<int> count{0};
    auto piece = [&](int id) { return [&, id] { ran[count++] = id; }; };
    BackgroundTaskPtr second;
    {
        BackgroundQueue queue;
        queue.Post(piece(1));
        second = queue.Post(piece(2));
        queue.Post(piece(3));
        second->Wait();
        EXPECT_TRUE(second->Done());
        EXPECT_EQ(ran[0], 1);
        EXPECT_EQ(ran[1], 2);
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ran[2], 3);
}

// What a piece throws is kept for whoever waits; the queue goes on.
TEST_P(BackgroundTest, AFailingPieceSaysWhyAndTheQueueGoesOn) {
    BackgroundQueue queue;
    auto failing = queue.Post([] { throw std::runtime_error("no disk"); });
    auto next = queue.Post([] {});
    next->Wait();
    EXPECT_TRUE(failing->Done());
    EXPECT_EQ(failing->Error(), "no disk");
    EXPECT_EQ(next->Error(), "");
}

TEST_P(BackgroundTest, AJobIsDoneOnceWaitedForAndRunAsideReturnsAfterItsWork) {
    std::atomic<int> value{0};
    BackgroundJob job([&] { value = 7; });
    job.Wait();
    EXPECT_TRUE(job.Done());
    EXPECT_EQ(value, 7);

    std::thread::id ranOn;
    Background::RunAside([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn == std::this_thread::get_id(), SingleThreaded());
}

// Single-threaded, work waits for the end of the frame and takes at most the budget: always one
// piece, then more while time is left.
TEST_P(BackgroundTest, TheFrameLoopRunsWorkWithinItsBudget) {
    if (!SingleThreaded()) GTEST_SKIP() << "threads run their work whenever they are scheduled";
    int ran = 0;
    BackgroundQueue queue;
    for (int i = 0; i < 3; ++i) queue.Post([&] { ++ran; });
    int ticks = 0;
    BackgroundTicker ticker([&] { ++ticks; }, std::chrono::milliseconds(20));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Background::PendingFrameWork(), 3u);
    Background::RunFrameWork(0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ticks, 1);
    Background::RunFrameWork(10);
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Background::PendingFrameWork(), 0u);
}

// Every service that works in the background, touched once: natively they start their threads,
// single-threaded not one thread is started (a browser build without threads would abort) and
// the work is done all the same.
TEST_P(BackgroundTest, SingleThreadedNoServiceStartsAThread) {
    const uint64_t startedBefore = Background::ThreadsStarted();
    const int threadsBefore = ProcessThreadCount();
    std::atomic<int> most{threadsBefore};
    auto sample = [&] {
        int now = ProcessThreadCount(), seen = most;
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
    };
    {
        TestEngine t;
        bool answered = false;
        ServiceLoop::Get().RunAsync([&] { sample(); }, 0, [&] { answered = true; });
        EventTable::Get().Record("analytics", "probe");
        bool heard = false;
        DirectAds::Get().AppStateChanged.Add([&](AppState) {
            sample();
            heard = true;
        });
        DirectAds::Get().NotifyApplicationPause(true);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Alpha"));
        auto load = SceneManager::LoadSceneAsync("Beta");
        auto lazy = std::make_shared<const AudioClip>("lazy", 1, 8000, 80, [&] {
            sample();
            return AudioClip::Pcm(80, 0);
        });
        AudioClip::Prepare(lazy);
        StreamFeeder feeder(true);
        sample();
        for (int i = 0; i < 3; ++i) {
            t.Step();
            sample();
        }
        EXPECT_TRUE(answered);
        EXPECT_TRUE(heard);
        EXPECT_EQ(EventTable::Get().Read("analytics", "probe").size(), 1u);
        EXPECT_TRUE(load->isDone());
        for (int i = 0; i < 2000 && !lazy->Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(lazy->Ready());
    }
    if (SingleThreaded()) {
        EXPECT_EQ(Background::ThreadsStarted(), startedBefore);
        EXPECT_EQ(most, threadsBefore) << "a thread was started outside the background facility";
    } else {
        // The services' worker, the events writer, the lifecycle reporter, the scene reader, the
        // synthesiser (the first time in this process) and the feeder.
        EXPECT_GE(Background::ThreadsStarted() - startedBefore, 5u);
        EXPECT_GT(most, threadsBefore);
    }
}

}  // namespace
}  // namespace tw::test
