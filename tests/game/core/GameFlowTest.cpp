#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

// The main scene of the game on a fresh, memory-only save.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::SetCurrent(&store);
        SaveLoadData::Data = SaveLoadData();
        GamePopup::currentPopups.clear();
    }
    void TearDown() override {
        GamePopup::currentPopups.clear();
        KeyValueStore::SetCurrent(nullptr);
    }
    void StartMain() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
    }
    KeyValueStore store;
    test::TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
};

TEST_F(GameFlowTest, FirstStartShowsTheStoryAndLaterStartsTheHome) {
    StartMain();
    ASSERT_NE(UiManager::Instance, nullptr);
    EXPECT_TRUE(UiManager::Instance->HasShowPopup<PanelStory>());
    EXPECT_FALSE(UiManager::Instance->HasShowPopup<PanelHome>());
    EXPECT_EQ(SaveLoadData::Data.OpenGameCount, 1);
    SaveLoadData::SaveData();
    // The main scene again: the persistent managers stay, the copies it brings go, home opens.
    GameManager* manager = GameManager::Instance;
    StartMain();
    EXPECT_EQ(GameManager::Instance, manager);
    EXPECT_TRUE(UiManager::Instance->HasShowPopup<PanelHome>());
    EXPECT_EQ(SaveLoadData::Data.OpenGameCount, 2);
}

TEST_F(GameFlowTest, PauseThenResumeKeepsAnUnsavedIncrement) {
    StartMain();
    EXPECT_EQ(SaveLoadData::Data.OpenGameCount, 1);  // not saved yet
    t.engine().ApplicationPause(true);
    t.engine().ApplicationPause(false);  // reloads the save
    EXPECT_EQ(SaveLoadData::Data.OpenGameCount, 1);
}

TEST_F(GameFlowTest, LoadingOverlayLoadsTheLevelOrShowsTheUpdatingScreen) {
    StartMain();
    SaveLoadData::Data.CurrentLevel = 100;
    UiManager::Instance->ShowPopup<PanelLoading>();
    t.StepSeconds(2.0f);  // at the latest when the overlay's clip ends
    EXPECT_TRUE(UiManager::Instance->HasShowPopup<PanelUpdating>());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");

    SaveLoadData::Data.CurrentLevel = 30;
    UiManager::Instance->ClearPopup();
    UiManager::Instance->ShowPopup<PanelLoading>();
    t.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level 30");
    t.StepSeconds(2.0f);  // the overlay's clip ends: background of the band, popups cleared
    EXPECT_FALSE(GamePopup::IsHavePopupOpen());
    EXPECT_EQ(GameManager::Instance->BackGround->sprite, "bg_band1");
    EXPECT_NE(UiManager::Instance, nullptr);
}

}  // namespace
}  // namespace tw
