#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/hero/HeroController.h"
#include "game/ui/ScreenActions.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

class EndOfLevelPopupsTest : public ScreensTest {};

TEST_F(EndOfLevelPopupsTest, WinPaysTheLevelJustWonAndDoublesItForAVideo) {
    StartMain();
    const int coins = GameManager::Instance->Coin_Per_Level[0];
    SaveLoadData::Data.CurrentLevel = 1;  // the victory sequence has moved on from level 0
    SaveLoadData::Data.Coin = 7;
    auto* win = ui->ShowPopup<PanelWin>();
    EXPECT_EQ(SaveLoadData::Data.Coin, 7 + coins);
    EXPECT_EQ(win->TxtCoin->text, std::to_string(coins));
    EXPECT_EQ(win->TxtCoinX2->text, std::to_string(coins));
    win->ButtonWatchAds();  // no ad facade: the reward follows at once
    EXPECT_EQ(SaveLoadData::Data.Coin, 7 + 2 * coins);
    Frames();
    EXPECT_EQ(SceneName(), "Level 1");
    // Each opening pays once; a popup shown outside the table pays nothing.
    SaveLoadData::Data.CurrentLevel = 0;
    ui->ClearPopup();
    ui->ShowPopup<PanelWin>();
    EXPECT_EQ(SaveLoadData::Data.Coin, 7 + 2 * coins);
}

TEST_F(EndOfLevelPopupsTest, NextLevelAsksForAFullScreenAdFromTheThirdWonLevel) {
    StartServices();
    StartMain();
    struct Case {
        int currentLevel;  // after the win
        bool ad;
    } cases[] = {{1, false}, {2, false}, {3, true}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        SaveLoadData::Data.CurrentLevel = c.currentLevel;
        ui->ClearPopup();
        const std::string before = SceneName();
        ui->ShowPopup<PanelWin>()->ButtonNextLevel();
        EXPECT_EQ(AdOverlay::Get().IsPresenting(), c.ad);
        if (c.ad) {
            Frames();
            EXPECT_EQ(SceneName(), before);  // the level waits for the ad
            Seconds(1.5f);                   // the placeholder closes itself
        }
        Frames(2);
        EXPECT_EQ(SceneName(), "Level " + std::to_string(c.currentLevel));
        EXPECT_FALSE(Shown<PanelWin>());
        Seconds(2.0f);  // the next interstitial loads
    }
}

TEST_F(EndOfLevelPopupsTest, LoseTakesTheHeroAwayAndReplaysTheLevel) {
    StartMain();
    EnterLevel(2);
    HeroController* hero = HeroController::Instance;
    ASSERT_NE(hero, nullptr);
    auto* lose = ui->ShowPopup<PanelLose>();
    EXPECT_NEAR(hero->transform()->position().y, -1000, 1e-3);
    EXPECT_EQ(hero->heroRigidbody->bodyType(), RigidbodyType2D::Kinematic);
    lose->ButtonRePlay();
    Seconds(2.0f);
    EXPECT_EQ(SceneName(), "Level 2");
    ASSERT_NE(HeroController::Instance, nullptr);
    EXPECT_NE(HeroController::Instance, hero);  // a new level, a new hero
    EXPECT_FALSE(GamePopup::IsHavePopupOpen());
}

TEST_F(EndOfLevelPopupsTest, SkipFromTheLoseScreen) {
    StartMain();
    struct Case {
        int level;
        int levelAfter;
        const char* scene;  // empty: the updating screen instead
        bool saved;
    } cases[] = {{5, 6, "Level 6", true}, {99, 100, "", true}, {100, 100, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SaveLoadData::Data.CurrentLevel = c.level;
        SaveLoadData::Data.CurrentLevelMax = 5;
        SaveLoadData::SaveData();
        ui->ClearPopup();
        ui->ShowPopup<PanelLose>()->ButtonNextLevel();
        Frames();
        EXPECT_EQ(SaveLoadData::Data.CurrentLevel, c.levelAfter);
        EXPECT_EQ(SaveLoadData::Data.CurrentLevelMax, 5);  // the lose screen's skip does not unlock
        if (*c.scene) {
            EXPECT_EQ(SceneName(), c.scene);
        } else {
            EXPECT_TRUE(Shown<PanelUpdating>());
        }
        SaveLoadData stored = SaveLoadData::Data;
        SaveLoadData::LoadData();
        EXPECT_EQ(SaveLoadData::Data.CurrentLevel, c.saved ? c.levelAfter : c.level);
        SaveLoadData::Data = stored;
    }
}

// The last level won: the win popup (after the skin offer of every fifth level) still pays, and
// its next level is the screen that says more levels are coming, not a level 100.
TEST_F(EndOfLevelPopupsTest, WinningTheLastLevelEndsOnTheUpdatingScreen) {
    StartServices();
    StartMain();
    EnterLevel(99);
    HeroController* hero = HeroController::Instance;
    ASSERT_NE(hero, nullptr);
    hero->ChangeState(HeroState::Happy);
    hero->StartSequence(hero->IEShowPanelWin());
    Seconds(3.1f);
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, GameConfig::MAX_LEVEL);
    EXPECT_EQ(SaveLoadData::Data.CurrentLevelMax, GameConfig::MAX_LEVEL);
    if (auto* offer = dynamic_cast<PanelCharacterStoreInfo*>(GamePopup::CurrentPopup())) offer->ButtonNoThank();
    Frames();
    auto* win = dynamic_cast<PanelWin*>(GamePopup::CurrentPopup());
    ASSERT_NE(win, nullptr);
    win->ButtonNextLevel();
    Seconds(1.5f);  // the full-screen ad closes itself
    Seconds(2.0f);  // and the loading overlay has played
    ASSERT_TRUE(Shown<PanelUpdating>());
    auto* updating = ui->GetPopup<PanelUpdating>();
    EXPECT_EQ(GamePopup::CurrentPopup(), updating);  // in front, not under the loading overlay
    EXPECT_EQ(SceneName(), "Level 99");
    std::string words;
    for (Text* text : updating->gameObject()->GetComponentsInChildren<Text>()) words += text->text + "\n";
    EXPECT_NE(words.find("More Levels Soon"), std::string::npos) << words;
    EXPECT_NE(words.find("New ones are on the way"), std::string::npos) << words;

    Press(updating, "Panel/BtnHome");
    Frames(2);
    EXPECT_EQ(SceneName(), "LoadingGame");
}

TEST_F(EndOfLevelPopupsTest, RateAndShareGoThroughThePlatform) {
    StartMain();
    const std::string page = GameConfig::LinkShare() + ScreenActions::ApplicationIdentifier();
    auto* win = ui->ShowPopup<PanelWin>();
    win->ButtonShare();
    ASSERT_EQ(Share::History().size(), 1u);
    EXPECT_EQ(Share::History()[0].title, "Quillow");
    EXPECT_EQ(Share::Clipboard(), "Quillow " + page);

    // Rating marks the game rated even when the store page cannot open.
    OpenUrl::SetCanOpen(false);
    win->ButtonRate();
    EXPECT_TRUE(SaveLoadData::Data.IsRated);
    EXPECT_TRUE(OpenUrl::Opened().empty());
    OpenUrl::SetCanOpen(true);
    SaveLoadData::Data.IsRated = false;
    ui->ShowPopup<PanelLose>()->ButtonRate();
    EXPECT_EQ(OpenUrl::Opened(), std::vector<std::string>{page});
    SaveLoadData::LoadData();
    EXPECT_TRUE(SaveLoadData::Data.IsRated);  // saved
}

TEST_F(EndOfLevelPopupsTest, WinHomeGoesToTheMap) {
    StartMain();
    ui->ShowPopup<PanelWin>()->ButtonHome();
    EXPECT_TRUE(Shown<PanelSelectMap>());
    EXPECT_FALSE(Shown<PanelWin>());
    EXPECT_EQ(GamePopup::NumberPopupShow(), 1);
}

}  // namespace
}  // namespace tw
