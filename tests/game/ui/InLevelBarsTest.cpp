/*
 * Checks the bars above and below the level: the piece marker and counter, the buttons that open
 * popups, level skipping and the development level list. The tests call the bars' handlers
 * directly instead of pressing buttons, so each rule must hold in the handler itself. They write
 * the save record after StartMain and then trigger the bar, because it works from that shared
 * record.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/hero/HeroController.h"
#include "game/ui/PanelBars.h"
#include "game/ui/ScrollViewTest.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

class InLevelBarsTest : public ScreensTest {
protected:
    PanelTop* top() { return ui->PanelTop.Get(); }
    PanelBot* bot() { return ui->PanelBot.Get(); }
};

TEST_F(InLevelBarsTest, PieceMarkerShowsOnlyWhileTheLevelStillHoldsAPiece) {
    StartMain();
    struct Case {
        int level;
        bool collected;
        bool marker;
    } cases[] = {{0, false, false}, {3, false, true}, {3, true, false}, {7, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The table relies on this level data: 3 and 7 leave a remainder of 3 when divided by 4
        // and hold a piece, while 0 does not. If the data changes, the test stops here instead of
        // blaming the marker.
        ASSERT_EQ(GameManager::Instance->Level_Get_Pieces[static_cast<size_t>(c.level)], c.level % 4 == 3);
        SaveLoadData::Data.CurrentLevel = c.level;
        SaveLoadData::Data.LstLevel_Pieces_active[static_cast<size_t>(c.level)] = c.collected ? 1 : 0;
        // The marker is worked out from the save in this call, so both writes above must come
        // first.
        top()->InitStartGame();
        EXPECT_EQ(top()->BgPieces->activeSelf(), c.marker);
    }
    // Collecting a piece during the level rewrites the counter through the bus.
    Frames();  // the bar's first frame: it listens from now on
    SaveLoadData::Data.CountPieces = 4;
    EventDispatcherExtension::PostEvent(EventID::Piece_Change);
    EXPECT_EQ(top()->TxtPiece->text, "4");
}

TEST_F(InLevelBarsTest, LevelButtonsDoNothingOnceTheHeroHasDied) {
    StartMain();
    EnterLevel(0);
    ASSERT_NE(HeroController::Instance, nullptr);
    HeroController::Instance->KillByTrap();
    struct Case {
        const char* name;
        void (PanelTop::*button)();
    } cases[] = {{"home", &PanelTop::ButtonHome},
                 {"store", &PanelTop::ButtonPanelCharacter},
                 {"settings", &PanelTop::ButtonPanelSetting},
                 {"decoration", &PanelTop::ButtonPanelDeco}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (top()->*c.button)();
        EXPECT_FALSE(GamePopup::IsHavePopupOpen());
    }
    // While the hero lives, settings opens over the level.
    EnterLevel(0);
    // This shows that the silence above came from the hero's death and not from a handler that
    // never opens anything.
    top()->ButtonPanelSetting();
    EXPECT_TRUE(Shown<PanelSettingInGame>());
}

TEST_F(InLevelBarsTest, SkipLevelLoadsTheNextLevelOrTheUpdatingScreen) {
    StartMain();
    // The skip goes from 98 to 99 and must also raise the highest level from 40 to 99, the level
    // reached.
    SaveLoadData::Data.CurrentLevel = 98;
    SaveLoadData::Data.CurrentLevelMax = 40;
    bot()->ButtonNextLevel();  // no ad facade here: the reward follows at once
    Frames();
    EXPECT_EQ(SceneName(), "Level 99");
    EXPECT_EQ(SaveLoadData::Data.CurrentLevelMax, 99);

    SaveLoadData::Data.CurrentLevel = 99;
    bot()->ButtonNextLevel();
    Frames();
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 100);
    EXPECT_TRUE(Shown<PanelUpdating>());  // the loading overlay turns level 100 into the updating screen
    EXPECT_EQ(SceneName(), "Level 99");

    // Past the last level nothing moves and nothing is saved.
    SaveLoadData::SaveData();
    // The updating screen is still open from the last skip; clearing it means the next press has
    // to show it again.
    ui->ClearPopup();
    bot()->ButtonNextLevel();
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 100);
    EXPECT_TRUE(Shown<PanelUpdating>());
}

TEST_F(InLevelBarsTest, AnUnfinishedRewardedVideoSkipsNothing) {
    AdsSettings settings = test::FastSettings();
    // At a rate of 0 no video earns its reward. With the services started, the skip has to wait
    // for the video, where the test above gets its reward at once.
    settings.mediation.Of(AdKind::Rewarded).rewardRate = 0;
    StartServices(settings);
    StartMain();
    SaveLoadData::Data.CurrentLevel = 4;
    bot()->ButtonNextLevel();
    ASSERT_TRUE(AdOverlay::Get().IsPresenting());
    Seconds(2.0f);  // the video closes without its reward
    EXPECT_FALSE(AdOverlay::Get().IsPresenting());
    EXPECT_EQ(SaveLoadData::Data.CurrentLevel, 4);
    EXPECT_EQ(SceneName(), "Main");
}

TEST_F(InLevelBarsTest, DevelopmentLevelListStaysOutOfTheGame) {
    StartMain();
    bot()->InitPanelBot();
    Frames();
    EXPECT_FALSE(bot()->BtnSelectLv->activeSelf());
    // Called although its button is hidden: the handler must neither unlock levels, which would
    // raise CurrentLevelMax above 0, nor open the list.
    bot()->ButtonSelectLv();
    EXPECT_EQ(SaveLoadData::Data.CurrentLevelMax, 0);
    EXPECT_FALSE(bot()->ScrollViewTest->gameObject()->activeSelf());
}

}  // namespace
}  // namespace tw
