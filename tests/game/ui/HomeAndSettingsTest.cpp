/*
 * Drives the home screen, both settings popups and the small popups through their buttons, then
 * checks the saved record, the popups on show, the open scene and the time scale. A test puts the
 * save into the state it needs, opens Main with StartMain or StartHome, and presses buttons by
 * their path under the popup. Frames or seconds pass between a press and its check where a scene
 * load or a closing popup needs them. The save record, the popups and the time scale are shared,
 * so steps within a test build on each other, and popups are cleared wherever an earlier one could
 * satisfy a later check.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/ConsentService.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/ui/PanelBars.h"
#include "game/ui/ScreenActions.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

class HomeAndSettingsTest : public ScreensTest {
protected:
    // Main on a save that has seen the story: home opens first.
    PanelHome* StartHome() {
        // Fields a test sets before calling StartHome go into the same SaveData call, so they
        // survive the read too; the sound test that starts with IsSoundOn false depends on this.
        SaveLoadData::Data.OpenGameCount = 1;
        SaveLoadData::SaveData();  // the game manager reads the record when the scene opens
        StartMain();
        Frames();  // home's first frame
        auto* home = ui->GetPopup<PanelHome>();
        // ASSERT_TRUE returns without a value, which a function returning a pointer cannot do, so
        // a failure here is recorded and the test still runs on.
        EXPECT_TRUE(Shown<PanelHome>());
        return home;
    }
};

TEST_F(HomeAndSettingsTest, TheStoryEndsInTheHomeScreen) {
    StartMain();  // a fresh save: the story
    ASSERT_TRUE(Shown<PanelStory>());
    Seconds(11.0f);  // the story animation runs to its end
    EXPECT_FALSE(Shown<PanelStory>());
    EXPECT_TRUE(Shown<PanelHome>());
    // Home must replace the story, not lie on top of it.
    EXPECT_EQ(GamePopup::NumberPopupShow(), 1);
    // Skipping does the same at once.
    ui->ClearPopup();
    // The popups were cleared first, so the home screen left by the first half cannot satisfy the
    // check below.
    Press(ui->ShowPopup<PanelStory>(), "Panel/BtnSkip");
    EXPECT_TRUE(Shown<PanelHome>());
}

TEST_F(HomeAndSettingsTest, PlayOpensTheHighestLevelOrTheUpdatingScreen) {
    auto* home = StartHome();
    // CurrentLevel must end up as the highest level capped at MAX_LEVEL: 12 stays 12, while 140
    // becomes 100. The rows for 100 and 140 expect the updating screen in place of a level load.
    struct Case {
        int levelMax;
        int level;
        const char* scene;
    } cases[] = {{0, 0, "Level 0"}, {12, 12, "Level 12"}, {100, 100, ""}, {140, 100, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelMax);
        ui->ClearPopup();
        // The previous pass hid home, so it is shown again. The popup outlives the scene change,
        // which is why the pointer from StartHome still serves.
        ui->ShowPopup<PanelHome>();
        SaveLoadData::Data.CurrentLevelMax = c.levelMax;
        // Read on each pass because the scene carries over between rows: the row for 100 starts in
        // Level 12, opened by the row before it, and must still be there afterwards.
        const std::string before = SceneName();
        Press(home, "Panel/BtnPlay");
        Frames();
        EXPECT_EQ(SaveLoadData::Data.CurrentLevel, c.level);
        EXPECT_EQ(SceneName(), *c.scene ? std::string(c.scene) : before);  // no level past the last
        EXPECT_EQ(Shown<PanelUpdating>(), c.level == GameConfig::MAX_LEVEL);
        EXPECT_FALSE(Shown<PanelHome>());  // hidden under the overlay
    }
}

TEST_F(HomeAndSettingsTest, BalancesFollowTheBusWhileHomeIsOpen) {
    auto* home = StartHome();
    EXPECT_EQ(home->TxtCoin->text, "0");
    SaveLoadData::AddCoin(250);
    EXPECT_EQ(home->TxtCoin->text, "250");
    // Unlike AddCoin, which must refresh the coin text by itself, this is a plain field write, so
    // the test posts Piece_Change to tell home about it.
    SaveLoadData::Data.CountPieces = 3;
    EventDispatcherExtension::PostEvent(EventID::Piece_Change);
    EXPECT_EQ(home->TxtPiece->text, "3");
    // Home readies the in-level bars for the next start.
    EXPECT_TRUE(ui->PanelTop->gameObject()->activeSelf());
    EXPECT_TRUE(ui->PanelBot->gameObject()->activeSelf());
}

TEST_F(HomeAndSettingsTest, SoundSwitchIsSavedAndShownAlike) {
    auto* home = StartHome();
    Press(home, "Panel/BtnSound");
    EXPECT_FALSE(SaveLoadData::Data.IsSoundOn);
    EXPECT_TRUE(home->IconSoundOff->activeSelf());
    // Loading overwrites the record in memory, so a false value after this can only come from the
    // store.
    SaveLoadData::LoadData();
    EXPECT_FALSE(SaveLoadData::Data.IsSoundOn);  // saved at once
    // Settings opens over home, which stays visible below it, with the same icon.
    Press(home, "Panel/BtnSetting");
    auto* settings = ui->GetPopup<PanelSettingHome>();
    EXPECT_TRUE(Shown<PanelSettingHome>());
    EXPECT_TRUE(Shown<PanelHome>());
    EXPECT_TRUE(settings->IconSoundOff->activeSelf());
    Press(settings, "Panel/BtnSound");
    EXPECT_TRUE(SaveLoadData::Data.IsSoundOn);
    EXPECT_FALSE(settings->IconSoundOff->activeSelf());
    Press(settings, "Panel/BtnBack");
    // Settings needs a moment to close; only then is home the current popup again.
    Seconds(0.5f);
    EXPECT_FALSE(Shown<PanelSettingHome>());
    EXPECT_EQ(GamePopup::CurrentPopup(), home);
}

TEST_F(HomeAndSettingsTest, EveryViewOfTheSoundSwitchShowsItsCurrentValue) {
    SaveLoadData::Data.IsSoundOn = false;
    auto* home = StartHome();
    EXPECT_TRUE(home->IconSoundOff->activeSelf());  // as saved, when shown
    Press(home, "Panel/BtnSetting");
    auto* settings = ui->GetPopup<PanelSettingHome>();
    EXPECT_TRUE(settings->IconSoundOff->activeSelf());
    Press(settings, "Panel/BtnSound");  // on again
    // Nothing reopens home here, so its icon can only change by reacting to the switch pressed in
    // settings.
    EXPECT_FALSE(home->IconSoundOff->activeSelf());  // home, open below, follows at once
    Press(settings, "Panel/BtnSound");
    EXPECT_TRUE(home->IconSoundOff->activeSelf());
    Press(settings, "Panel/BtnBack");
    Seconds(0.5f);
    EXPECT_TRUE(home->IconSoundOff->activeSelf());
}

TEST_F(HomeAndSettingsTest, PrivacyOptionsAreInTheHomeSettingsOnlyWhileRequired) {
    for (bool required : {false, true}) {
        SCOPED_TRACE(required);
        AdsSettings s = AdsSettings::Current();
        // The consent answer takes 0.1 seconds, so the 0.2 seconds after Update let it arrive
        // before home and its settings open.
        s.consent.latency = 0.1f;
        s.consent.privacyOptionsRequired = required;
        AdsSettings::Set(s);
        ConsentService::Get().Update({}, {});
        Seconds(0.2f);
        auto* home = StartHome();
        Press(home, "Panel/BtnSetting");
        Frames(2);
        auto* settings = ui->GetPopup<PanelSettingHome>();
        Transform* button = settings->transform()->Find("Panel/PrivacyOptions/Button");
        ASSERT_NE(button, nullptr);
        // activeInHierarchy also counts the parents, so the check holds whether the button itself
        // or the group around it is hidden.
        EXPECT_EQ(button->gameObject()->activeInHierarchy(), required);
        if (required) {
            Press(settings, "Panel/PrivacyOptions/Button");
            ASSERT_TRUE(AdOverlay::Get().IsPresenting());
            EXPECT_EQ(AdOverlay::Get().Current()->presentation.title, "Privacy options");
        }
        ui->ClearPopup();
    }
}

TEST_F(HomeAndSettingsTest, HomeButtonsOpenTheirScreensAndPages) {
    auto* home = StartHome();
    // Shown is a template, so each row stores one instantiation as a member pointer, and the loop
    // calls it on this test.
    struct Case {
        const char* button;
        bool (HomeAndSettingsTest::*shown)() const;
    } cases[] = {{"Panel/BtnSelectLevel", &HomeAndSettingsTest::Shown<PanelSelectMap>},
                 {"Panel/BtnCharacter", &HomeAndSettingsTest::Shown<PanelCharacterStore>},
                 {"Panel/BtnDeco", &HomeAndSettingsTest::Shown<PanelDeco>}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ui->ClearPopup();
        ui->ShowPopup<PanelHome>();
        Press(home, c.button);
        EXPECT_TRUE((this->*c.shown)());
        EXPECT_FALSE(Shown<PanelHome>());
    }
    ui->ClearPopup();
    ui->ShowPopup<PanelHome>();
    OpenUrl::SetCanOpen(false);
    Press(home, "Panel/BtnRate");
    EXPECT_TRUE(SaveLoadData::Data.IsRated);  // even when the page cannot open
    OpenUrl::SetCanOpen(true);
    Press(home, "Panel/BtnPolicy");
    // The list must hold the policy address alone, so the rate page that was refused above must
    // not be counted as opened.
    EXPECT_EQ(OpenUrl::Opened(), std::vector<std::string>{ScreenActions::PrivacyPolicyAddress()});
}

TEST_F(HomeAndSettingsTest, InLevelSettingsPauseTheLevelWhileOpen) {
    StartMain();
    EnterLevel(0);
    HeroController* hero = HeroController::Instance;
    ASSERT_NE(hero, nullptr);
    // Taken before settings opens. Frames go on running during the second that follows, but with a
    // time scale of 0 they must add nothing to this value.
    const float levelTime = Time::time;
    auto* settings = ui->ShowPopup<PanelSettingInGame>();
    // Levels count from 0 and are shown from 1, so level 0 reads as "1".
    EXPECT_EQ(settings->TxtLevel->text, "1");
    EXPECT_EQ(Time::timeScale, 0);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Time::time, levelTime);  // the level stands still
    Press(settings, "Panel/BtnResume");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(GamePopup::IsHavePopupOpen());

    // Home is ignored while the hero's death runs; otherwise it leaves the level for home.
    settings = ui->ShowPopup<PanelSettingInGame>();
    // The hero is killed with settings already open, so the refusal has to come from the Home
    // button at the moment of the press.
    hero->KillByTrap();
    Press(settings, "Panel/BtnHome");
    EXPECT_TRUE(Shown<PanelSettingInGame>());
    // Entering the level again brings a living hero, so the same button must work this time.
    EnterLevel(0);
    settings = ui->ShowPopup<PanelSettingInGame>();
    Press(settings, "Panel/BtnHome");
    EXPECT_TRUE(Shown<PanelHome>());
    EXPECT_EQ(Time::timeScale, 1);  // closing by any way lets time run again

    // Replay restarts the level.
    EnterLevel(0);
    Press(ui->ShowPopup<PanelSettingInGame>(), "Panel/BtnRePlay");
    EXPECT_EQ(Time::timeScale, 1);
    Seconds(2.0f);
    EXPECT_EQ(SceneName(), "Level 0");
    EXPECT_NE(HeroController::Instance, hero);
}

TEST_F(HomeAndSettingsTest, UpdatingScreenStartsTheGameAgain) {
    StartMain();
    Press(ui->ShowPopup<PanelUpdating>(), "Panel/BtnHome");
    Frames();
    EXPECT_EQ(SceneName(), "LoadingGame");
    EXPECT_FALSE(GamePopup::IsHavePopupOpen());
}

TEST_F(HomeAndSettingsTest, SmallPopupsLeadOnAsDesigned) {
    StartMain();
    // The plain rate popup leads to the win popup, rated or not.
    Press(ui->ShowPopup<PanelRate>(), "Panel/BtnBack");
    EXPECT_TRUE(Shown<PanelWin>());
    // The unrated path has to run first, because pressing BtnRate below sets IsRated and nothing
    // here resets it.
    EXPECT_FALSE(SaveLoadData::Data.IsRated);
    ui->ClearPopup();
    Press(ui->ShowPopup<PanelRate>(), "Panel/BtnRate");
    EXPECT_TRUE(Shown<PanelWin>());
    EXPECT_TRUE(SaveLoadData::Data.IsRated);
    // Quitting costs a life and starts the game again.
    ui->ClearPopup();
    SaveLoadData::Data.ActiveLifeCount = 1;
    Press(ui->ShowPopup<PanelQuitGame>(), "Panel/BtnYes");
    Frames();
    // The test never sets LifeCount, so this result relies on the fixture's save starting with
    // full lives.
    EXPECT_EQ(SaveLoadData::Data.LifeCount, GameConfig::MAX_LIFE - 1);
    EXPECT_EQ(SceneName(), "LoadingGame");
}

}  // namespace
}  // namespace tw
