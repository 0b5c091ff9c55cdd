// The victory sequence: progress saved, the win popup or the screen that stands in for it, and
// what the hero still does after the win.
#include <gtest/gtest.h>

#include "engine/input/PhysicsRaycaster2D.h"
#include "engine/pool/Pool.h"
#include "engine/services/EventTable.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/services/API.h"
#include "game/services/RateManager.h"
#include "game/services/SoundManager.h"
#include "tests/game/hero/HeroSandbox.h"

namespace tw::test {
namespace {

using S = HeroState;

class HeroVictoryTest : public HeroSandbox {
protected:
    // Starts the sequence as a goal does.
    void Win() {
        hero->ChangeState(S::Happy);
        hero->StartSequence(hero->IEShowPanelWin());
    }
    // A catalogue of 26 skins: coin skins but for the video skins at these indices.
    static void Catalogue(std::initializer_list<int> videoSkins) {
        auto& list = GameManager::Instance->characterSkinDataStore.LstData;
        list.assign(GameConfig::MAX_Skin, SkinData{"", TypeSkin::Coin, 100});
        for (int i : videoSkins) list[static_cast<size_t>(i)].typeSkin = TypeSkin::Ads;
    }
};

TEST_F(HeroVictoryTest, TheGoalSavesProgressAndOpensTheWinPopup) {
    SaveLoadData::Data.CurrentLevel = 6;
    SaveLoadData::Data.CurrentLevelMax = 6;
    Place(SandboxSpot::BeforeGoal);
    hero->AutoRun();
    for (int i = 0; i < 120 && hero->HeroState != S::Happy; ++i) t.Step();
    ASSERT_EQ(hero->HeroState, S::Happy);
    EXPECT_EQ(Animation(), "happy");
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 7);
    EXPECT_EQ(SaveLoadData::Data.CurrentLevelMax, 7);
    EXPECT_FALSE(Camera::main()->GetComponent<PhysicsRaycaster2D>()->enabled());
    // Saved at once: the stored record already has the new level.
    SaveLoadData::Data.CurrentLevel = 0;
    SaveLoadData::LoadData();
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 7);

    t.StepSeconds(0.5f);
    EXPECT_FALSE(hero->IsWin());
    t.StepSeconds(0.15f);
    EXPECT_TRUE(hero->IsWin());
    t.StepSeconds(2.25f);  // 2.9 s in
    EXPECT_FALSE(Showing<PanelWin>());
    t.StepSeconds(0.2f);
    EXPECT_TRUE(Showing<PanelWin>());
}

TEST_F(HeroVictoryTest, WhichScreenFollowsTheWin) {
    struct Case {
        int level, levelMax, storedRateLevel;  // rate level 0: none stored (the default 1 applies)
        int newLevel, newLevelMax;
        const char* screen;
    };
    const Case cases[] = {
        {6, 20, 0, 7, 20, "PanelWin"},
        {0, 0, 0, 1, 1, "rating"},  // the first level won asks for a rating
        {0, 0, 3, 1, 1, "PanelWin"},
        {2, 2, 3, 3, 3, "rating"},
        {98, 98, 0, 99, 99, "PanelWin"},
        // the last level: the updating screen comes at the next start; 100 is a fifth level, so the
        // skin offer comes first and the win popup after it
        {99, 99, 0, 100, 100, "PanelCharacterStoreInfo"},
        {100, 100, 0, 100, 100, "PanelUpdating"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " rate " << c.storedRateLevel);
        store.DeleteAll();
        if (c.storedRateLevel) store.SetInt("level_show_rate", c.storedRateLevel);
        SaveLoadData::Data.CurrentLevel = c.level;
        SaveLoadData::Data.CurrentLevelMax = c.levelMax;
        LoadSandbox();
        Win();
        t.StepSeconds(3.1f);
        EXPECT_EQ(SaveLoadData::Data.CurrentLevel, c.newLevel);
        EXPECT_EQ(SaveLoadData::Data.CurrentLevelMax, c.newLevelMax);
        if (std::string(c.screen) == "rating") {
            // The five-star popup on its own canvas; the win popup follows when it closes.
            ASSERT_NE(RateManager::Showing(), nullptr);
            RateManager::Showing()->HidePopup();
            t.StepSeconds(0.5f);
        } else {
            EXPECT_EQ(RateManager::Showing(), nullptr);
            ASSERT_NE(GamePopup::CurrentPopup(), nullptr);
            EXPECT_EQ(GamePopup::CurrentPopup()->gameObject()->name(), c.screen);
        }
        UiManager::Instance->ClearPopup();
    }
}

TEST_F(HeroVictoryTest, EveryFifthLevelOffersTheNextVideoSkinOnce) {
    Catalogue({2, 7, 9});
    SaveLoadData::Data.PlayerData[7].StatusSkin = 1;  // owned already
    struct Step {
        int level;    // won: the new level is one more
        int offered;  // -1: the win popup
        int counterAfter;
    };
    const Step steps[] = {
        {4, 2, 2},    // level 5
        {6, -1, 2},   // level 7: no offer
        {9, 9, 9},    // level 10: 7 is owned, 9 is next
        {14, -1, 0},  // level 15: none left above 9, the counter starts again
        {19, 2, 2},   // level 20
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level + 1);
        SaveLoadData::Data.CurrentLevel = s.level;
        LoadSandbox();
        Win();
        t.StepSeconds(3.1f);
        EXPECT_EQ(SaveLoadData::Data.IdSkinShowWatchAds, s.counterAfter);
        GamePopup* top = GamePopup::CurrentPopup();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->gameObject()->name(), s.offered < 0 ? "PanelWin" : "PanelCharacterStoreInfo");
        UiManager::Instance->ClearPopup();
    }
}

TEST_F(HeroVictoryTest, NothingKillsTheHeroOnceTheVictoryHasBegun) {
    // Before IsWin is set as well as after: the level ends as won, with one popup.
    for (float after : {0.05f, 0.3f, 0.7f}) {
        SCOPED_TRACE(after);
        SaveLoadData::Data.CurrentLevel = 6;
        LoadSandbox();
        Place(SandboxSpot::LaneB);
        Win();
        t.StepSeconds(after);
        hero->KillByFire();
        hero->KillByMonter();
        hero->KillByTrap();
        EXPECT_EQ(hero->HeroState, S::Happy);
        t.StepSeconds(4.5f);
        EXPECT_TRUE(Showing<PanelWin>());
        EXPECT_FALSE(Showing<PanelLose>());
        EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 7);
        UiManager::Instance->ClearPopup();
    }
}

TEST_F(HeroVictoryTest, AfterTheWinStatesAndTouchesAreIgnoredButKillsStillSoundAndSmoke) {
    SaveLoadData::Data.CurrentLevel = 6;
    Place(SandboxSpot::LaneB);
    Win();
    t.StepSeconds(0.7f);
    ASSERT_TRUE(hero->IsWin());
    hero->ChangeState(S::Walk);
    hero->AutoRun();
    TapHero();
    Swipe({540, 1300}, {240, 1300});
    EXPECT_EQ(hero->HeroState, S::Happy);
    EXPECT_FALSE(hero->IsRun);
    EXPECT_GT(hero->transform()->localScale().x, 0);

    GameObject* cart = GameObject::Create("Cart");
    hero->transform()->SetParent(cart->transform(), true);
    AudioSource* effects = SoundManager::Instance()->soundAudioSource.Get();
    effects->Stop();
    hero->KillByLava();
    EXPECT_EQ(hero->HeroState, S::Happy);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_EQ(hero->transform()->parent(), nullptr);
    GameObject* smoke = Find("FxSmokeLava");
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(Pool::IsSpawned(smoke));
    effects->Stop();
    hero->KillByFire();
    EXPECT_TRUE(effects->isPlaying());

    t.StepSeconds(2.5f);
    EXPECT_TRUE(Showing<PanelWin>());
    EXPECT_FALSE(Showing<PanelLose>());
}

TEST_F(HeroVictoryTest, ASecondGoalDoesNotCountTheLevelTwice) {
    SaveLoadData::Data.CurrentLevel = 6;
    Win();
    t.StepSeconds(0.2f);
    hero->StartSequence(hero->IEShowPanelWin());
    t.StepSeconds(3.0f);
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 7);
    EXPECT_TRUE(Showing<PanelWin>());
}

TEST_F(HeroVictoryTest, TheLevelReportsItsStartItsLossAndItsWin) {
    GameObject* services = GameObject::Create("Services");
    API* api = services->AddComponent<API>();
    api->fireBaseInitDone = true;
    SaveLoadData::Data.CurrentLevel = 11;
    LoadSandbox();
    hero->KillByTrap();
    LoadSandbox();
    Win();
    t.StepSeconds(0.1f);
    auto params = [](const char* name) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const RecordedEvent& e : EventTable::Get().Read("analytics", name))
            for (const EventParam& p : e.params) out.emplace_back(p.name, std::get<std::string>(p.value));
        return out;
    };
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(params("LevelStart"),
              (P{{"level", "12"}, {"current_gold", "0"}, {"level", "12"}, {"current_gold", "0"}}));
    EXPECT_EQ(params("LevelFailed"), (P{{"level", "12"}, {"failcount", "0"}}));
    EXPECT_EQ(params("LevelPassed"), (P{{"level", "12"}, {"timeplayed", "0"}}));
}

}  // namespace
}  // namespace tw::test
