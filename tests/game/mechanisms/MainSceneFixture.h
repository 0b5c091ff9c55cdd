#pragma once
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/GamePopup.h"
#include "game/ui/UiManager.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// The main scene's managers (sounds, effect templates, the interface) on a fresh save, with no
// screen open: mechanisms and creatures built in a test find everything a level would give them.
class MainSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::SetCurrent(&store);
        SaveLoadData::Data = SaveLoadData();
        SaveLoadData::Data.IsSecondTimesOpenApp = true;
        GamePopup::currentPopups.clear();
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        t.Step();
        UiManager::Instance->ClearPopup();
    }
    void TearDown() override {
        GamePopup::currentPopups.clear();
        KeyValueStore::SetCurrent(nullptr);
    }

    KeyValueStore store;
    TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
};

}  // namespace tw::test
