// The game as the browser build runs it: every piece of background work on the frame loop. A level
// opened as the map opens it, with its start-up services, and won by its replay, never has a second
// thread.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/input/Replay.h"
#include "game/mechanisms/LevelRun.h"
#include "tests/game/levels/LevelRunFixture.h"
#include "tests/support/ThreadingMode.h"

namespace tw {
namespace {

// The mode is set before the fixture's engine exists and put back after it has gone.
class FrameLoopBase : public ::testing::Test {
protected:
    test::ThreadingScope threading_{test::Threading::FrameLoop};
};

class SingleThreadedLevelTest : public test::LevelRunFixture<FrameLoopBase> {};

TEST_F(SingleThreadedLevelTest, Level0IsWonWithoutASecondThread) {
    const uint64_t started = Background::ThreadsStarted();
    const int threads = test::ProcessThreadCount();
    int most = threads;
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::Load(Content::Root() / "replays" / "level0_win.json", replay, error)) << error;
    ASSERT_TRUE(LevelRun::Start(0, error)) << error;
    most = std::max(most, test::ProcessThreadCount());
    const LevelRun::Played played =
        LevelRun::Play(replay, -1, [&](int) { most = std::max(most, test::ProcessThreadCount()); });
    EXPECT_EQ(played.outcome, LevelRun::Outcome::Win) << LevelRun::HeroSummary();
    EXPECT_EQ(Background::ThreadsStarted(), started);
    EXPECT_EQ(most, threads);
}

}  // namespace
}  // namespace tw
