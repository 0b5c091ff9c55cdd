// The recorded sandbox run: one tap walks the hero over the hill into the lava pit; it sinks with the
// lava death and the lose popup opens four seconds later.
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "tests/game/hero/HeroSandbox.h"

namespace tw::test {
namespace {

Replay LavaReplay() {
    Replay replay;
    std::string error;
    EXPECT_TRUE(Replay::Load(Content::Path("replays/sandbox_lava.json"), replay, error)) << error;
    return replay;
}

class SandboxReplayTest : public HeroSandbox {};

TEST_F(SandboxReplayTest, TheLavaRunDiesByLavaAndLosesFourSecondsLater) {
    Replay replay = LavaReplay();
    const int length = replay.length();
    t.engine().System<ReplayPlayer>().Play(std::move(replay));
    int frame = 0, diedAt = -1, popupAt = -1;
    bool climbed = false;
    for (; frame < length && popupAt < 0; ++frame) {
        t.Step();
        climbed |= Position().y > SandboxSpot::LaneA.y + 0.4f;  // over the top of the hill
        if (diedAt < 0 && hero->IsDie()) {
            diedAt = frame;
            EXPECT_EQ(hero->HeroState, HeroState::Die_By_Lava);
            EXPECT_EQ(Animation(), "die_by_lava");
            EXPECT_GT(Position().x, 1.2f);  // in the pit
        }
        if (popupAt < 0 && Showing<PanelLose>()) popupAt = frame;
    }
    EXPECT_TRUE(climbed);
    ASSERT_GE(diedAt, 0);
    ASSERT_GE(popupAt, 0);
    EXPECT_NEAR((popupAt - diedAt) / 60.0f, 4.0f, 0.05f);
}

// As `tapwalk --headless --scene Sandbox --replay content/replays/sandbox_lava.json` runs it: no main
// scene yet, so the sandbox goes through it first.
TEST(SandboxOnItsOwn, BringsTheManagersAndPlaysTheLavaRun) {
    TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
    std::array<std::string, 32> names;
    for (int i = 0; i < 32; ++i) names[i] = Layers::LayerToName(i);
    std::string error;
    ASSERT_TRUE(Layers::LoadNames(error)) << error;
    KeyValueStore store;
    KeyValueStore::SetCurrent(&store);
    SaveLoadData::Data = SaveLoadData();
    GamePopup::currentPopups.clear();

    ASSERT_TRUE(SceneManager::LoadSceneNow("Sandbox"));
    Replay replay = LavaReplay();
    const int length = replay.length();
    t.engine().System<ReplayPlayer>().Play(std::move(replay));
    t.Step(length);
    ASSERT_NE(UiManager::Instance, nullptr);
    ASSERT_NE(HeroController::Instance, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Sandbox");
    EXPECT_EQ(HeroController::Instance->HeroState, HeroState::Die_By_Lava);
    EXPECT_TRUE(UiManager::Instance->HasShowPopup<PanelLose>());
    EXPECT_EQ(GameObject::Find("SandboxReturn"), nullptr);

    GamePopup::currentPopups.clear();
    KeyValueStore::SetCurrent(nullptr);
    for (int i = 0; i < 32; ++i) Layers::SetName(i, names[i]);
}

}  // namespace
}  // namespace tw::test
