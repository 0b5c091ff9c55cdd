#include "engine/services/ServiceLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestEngine.h"
#include "tests/support/ThreadingMode.h"

namespace tw::test {
namespace {

// Natively the service work runs on a thread; single-threaded it runs on the frame loop. Either way
// the answers come on the main loop, on the same frames.
class ServiceLoopTest : public ThreadingModeTest<> {};
INSTANTIATE_TEST_SUITE_P(, ServiceLoopTest, BothThreadingModes(), ThreadingName);

TEST_P(ServiceLoopTest, CallbacksRunOnTheMainLoopInTheOrderTheyFallDue) {
    TestEngine t;
    ServiceLoop& loop = ServiceLoop::Get();
    std::vector<std::string> ran;
    const auto main = std::this_thread::get_id();
    loop.PostAfter(0.5, [&] { ran.push_back("late"); });
    loop.PostAfter(0.1, [&] { ran.push_back("soon"); });
    loop.PostAfter(0.1, [&] { ran.push_back("soon, posted second"); });
    std::thread other([&] {
        loop.Post([&] {
            EXPECT_EQ(std::this_thread::get_id(), main);
            ran.push_back("from another thread");
        });
    });
    other.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs outside the loop";
    t.Step(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"from another thread"}));
    t.StepSeconds(0.1f);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[1], "soon");
    EXPECT_EQ(ran[2], "soon, posted second");
    t.StepSeconds(0.5f);
    EXPECT_EQ(ran.back(), "late");
}

TEST_P(ServiceLoopTest, ACallbackPostedWhileDrainingWaitsForTheNextFrame) {
    TestEngine t;
    int depth = 0;
    ServiceLoop::Get().Post([&] {
        ++depth;
        ServiceLoop::Get().Post([&] { ++depth; });
    });
    t.Step(1);
    EXPECT_EQ(depth, 1);
    t.Step(1);
    EXPECT_EQ(depth, 2);
}

TEST_P(ServiceLoopTest, AsyncWorkIsWaitedForSoDeliveryRepeats) {
    TestEngine t;
    std::atomic<bool> workDone{false};
    bool delivered = false;
    ServiceLoop::Get().RunAsync(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // slower than the frame
            workDone = true;
        },
        0.0,
        [&] {
            EXPECT_TRUE(workDone);
            delivered = true;
        });
    t.Step(1);
    EXPECT_TRUE(delivered) << "due at once: the drain waits for the work";
}

// Work done in the background is finished by a later frame without anybody waiting for it, and its
// answer comes when due, not earlier.
TEST_P(ServiceLoopTest, WorkRunsAwayFromTheFrameAndItsAnswerComesWhenDue) {
    TestEngine t;
    std::atomic<bool> workDone{false};
    int deliveredAt = -1;
    ServiceLoop::Get().RunAsync([&] { workDone = true; }, 0.5, [&] { deliveredAt = Time::frameCount; });
    t.Step(1);
    for (int i = 0; i < 2000 && !workDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(workDone) << "done after the frame it was asked in";
    EXPECT_EQ(deliveredAt, -1);
    t.StepSeconds(0.5f);
    EXPECT_EQ(deliveredAt, 30);
}

// Work that throws is reported and its answer still comes; the loop goes on.
TEST_P(ServiceLoopTest, FailingWorkIsLoggedAndItsAnswerStillComes) {
    TestEngine t;
    LogCapture log;
    int answers = 0;
    ServiceLoop::Get().RunAsync([] { throw std::runtime_error("the stand-in broke"); }, 0, [&] { ++answers; });
    ServiceLoop::Get().RunAsync([] {}, 0, [&] { ++answers; });
    t.Step(1);
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(log.Contains("service worker: the stand-in broke"));
}

// Work still queued when the engine goes is done first, not dropped.
TEST_P(ServiceLoopTest, QueuedWorkIsDoneWhenTheEngineGoes) {
    std::atomic<int> done{0};
    {
        TestEngine t;
        for (int i = 0; i < 3; ++i) ServiceLoop::Get().RunAsync([&] { ++done; }, 10, {});
    }
    EXPECT_EQ(done, 3);
}

}  // namespace
}  // namespace tw::test
