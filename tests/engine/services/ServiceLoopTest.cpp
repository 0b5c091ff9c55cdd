#include "engine/services/ServiceLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

TEST(ServiceLoopTest, CallbacksRunOnTheMainLoopInTheOrderTheyFallDue) {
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

TEST(ServiceLoopTest, ACallbackPostedWhileDrainingWaitsForTheNextFrame) {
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

TEST(ServiceLoopTest, AsyncWorkIsWaitedForSoDeliveryRepeats) {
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

}  // namespace
}  // namespace tw::test
