#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/ContentLoader.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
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

    // Ground whose top is y 0, 12 units wide around x 0.
    static GameObject* MakeFloor() {
        GameObject* floor = GameObject::Create("Floor");
        floor->SetTag(std::string(GameConfig::Ground));
        floor->SetLayer(6);
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({12, 1});
        return floor;
    }
    // The level's hero from its template, standing at (x, 0).
    static HeroController* MakeHero(float x) {
        GameObject* hero = Instantiate(Prefab{"prefabs/Hero"}, {x, 0, 0}, Quaternion::identity());
        return hero ? hero->GetComponent<HeroController>() : nullptr;
    }

    KeyValueStore store;
    TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
};

}  // namespace tw::test
