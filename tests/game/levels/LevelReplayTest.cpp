// Every hand-made level is won by its winning replay and lost by its losing one, played in-process
// the way `tapwalk play --level N --replay FILE --expect win|lose` plays them; doing nothing wins none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Replay.h"
#include "engine/render/WorldText.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/services/EventTable.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/LevelRun.h"
#include "game/ui/GamePopup.h"
#include "tests/game/levels/HandMadeLevels.h"
#include "tests/game/levels/LevelRunFixture.h"

namespace tw {
namespace {

struct LevelCase {
    int level;
    const char* expect;  // "win", "lose", or "idle" for no input at all
};

std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info) {
    return "Level" + std::to_string(info.param.level) + "_" + info.param.expect;
}

class LevelReplayTest : public test::LevelRunFixture<::testing::TestWithParam<LevelCase>> {};

TEST_P(LevelReplayTest, EndsAsItsReplaySays) {
    const LevelCase c = GetParam();
    const bool idle = std::string(c.expect) == "idle";
    Replay replay;
    if (idle) {
        replay.frames = 1500;  // 25 s with nobody touching the screen
    } else {
        const auto file =
            Content::Root() / "replays" / ("level" + std::to_string(c.level) + "_" + c.expect + ".json");
        std::string error;
        ASSERT_TRUE(Replay::Load(file, replay, error)) << error;
    }
    std::string error;
    ASSERT_TRUE(LevelRun::Start(c.level, error)) << error;
    const LevelRun::Played played = LevelRun::Play(replay);
    if (idle) {
        EXPECT_NE(played.outcome, LevelRun::Outcome::Win) << LevelRun::HeroSummary();
    } else {
        EXPECT_STREQ(LevelRun::Name(played.outcome), c.expect)
            << "after " << played.frames << " frames; " << LevelRun::HeroSummary();
    }
}

// The level is entered as the game enters it: the start-up services record the level's events and
// the save dresses the hero.
TEST_F(LevelReplayTest, ALevelRunStartsTheServicesAndAppliesTheSave) {
    SaveLoadData::Data.IdSkinCharacter = 5;
    SaveLoadData::Data.PlayerData[5].StatusSkin = 1;
    SaveLoadData::SaveData();
    SaveLoadData::Data = SaveLoadData();  // only the stored record knows the skin
    std::string error;
    ASSERT_TRUE(LevelRun::Start(2, error)) << error;
    t_.Step();
    ASSERT_NE(HeroController::Instance, nullptr);
    const Skeleton* skeleton = HeroController::Instance->skeletonAnimation->skeleton();
    ASSERT_NE(skeleton->skin(), nullptr);
    EXPECT_EQ(skeleton->skin()->name, "skin5");
    const auto started = EventTable::Get().Read("analytics", "LevelStart");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(FormatEvent(started[0]).find("level=\"3\"") != std::string::npos, true) << FormatEvent(started[0]);
}

// Level 4's lava comes by itself, so the level counts it down where the player can read it.
TEST_F(LevelReplayTest, Level4CountsDownToItsLava) {
    std::string error;
    ASSERT_TRUE(LevelRun::Start(4, error)) << error;
    t_.Step();
    GameObject* timer = GameObject::Find("Lava Timer");
    ASSERT_NE(timer, nullptr);
    auto* label = timer->GetComponent<WorldText>();
    EXPECT_EQ(label->text, "Lava in 14");
    t_.StepSeconds(9.0f);
    EXPECT_EQ(label->text, "Lava in 5");
    EXPECT_TRUE(timer->activeSelf());
    t_.StepSeconds(5.2f);
    EXPECT_FALSE(timer->activeSelf());  // the count is over: the lava is on its way
}

// A won level loaded again, as the window's reload does, starts over with no popup left over it.
class LevelReloadTest : public test::LevelRunFixture<> {};

TEST_F(LevelReloadTest, AWonLevelLoadedAgainStartsOverWithoutItsPopups) {
    for (int level : {2, 3}) {  // the rating popup follows level 2, the win popup level 3
        std::string error;
        ASSERT_TRUE(LevelRun::Start(level, error)) << error;
        Replay replay;
        ASSERT_TRUE(Replay::Load(Content::Root() / "replays" / ("level" + std::to_string(level) + "_win.json"),
                                 replay, error))
            << error;
        ASSERT_EQ(LevelRun::Play(replay).outcome, LevelRun::Outcome::Win);
        ASSERT_TRUE(SceneManager::LoadSceneNow(GameConfig::LevelSceneName(level)));
        LevelRun::CloseScreens();
        t_.Step(120);
        EXPECT_EQ(LevelRun::Current(), LevelRun::Outcome::Running) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(HandMadeLevels, LevelReplayTest, ::testing::ValuesIn([] {
                             std::vector<LevelCase> cases;
                             for (int level : test::HandMadeLevels())
                                 for (const char* expect : {"win", "lose", "idle"})
                                     cases.push_back({level, expect});
                             return cases;
                         }()),
                         CaseName);

}  // namespace
}  // namespace tw
