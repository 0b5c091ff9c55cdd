// The level loop as a player meets it, from a fresh save: the story, home, play, the first level won
// by its recorded input, the rating popup, the win popup's coins, the next levels with the
// full-screen ad from the third win on, a lost level replayed, and the pause of the in-level settings.
#include "engine/core/Content.h"
#include "engine/input/Replay.h"
#include "game/core/GameManager.h"
#include "game/hero/HeroController.h"
#include "game/services/RateManager.h"
#include "game/ui/PanelBars.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

class LevelLoopEndToEndTest : public ScreensTest {
protected:
    // Plays content/replays/<name>.json from the first frame of the level scene now open; stops as
    // soon as `done` holds. False when the replay ran out first.
    template <class Done>
    bool Play(const std::string& name, Done done) {
        Replay replay;
        std::string error;
        EXPECT_TRUE(Replay::Load(Content::Path("replays/" + name + ".json"), replay, error)) << error;
        const int length = replay.length() + 600;  // the popup may follow the last input by seconds
        t.engine().System<ReplayPlayer>().Play(std::move(replay));
        for (int frame = 0; frame < length; ++frame) {
            Frames();
            if (done()) return true;
        }
        return false;
    }
    bool WaitFor(const std::string& scene, float seconds = 5.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (SceneName() == scene) return true;
            Frames();
        }
        return SceneName() == scene;
    }
    static RateManager* RatingPopup() {
        for (Transform* child : UiManager::Instance->transform()->children())
            if (auto* rate = child->gameObject()->GetComponent<RateManager>(); rate && rate->isShown())
                return rate;
        return nullptr;
    }
    bool WinShown() { return Shown<PanelWin>(); }
};

TEST_F(LevelLoopEndToEndTest, FromAFreshSaveThroughThreeWinsALossAndAPause) {
    StartServices();
    StartMain();
    ASSERT_TRUE(Shown<PanelStory>());
    Press(ui->GetPopup<PanelStory>(), "Panel/BtnSkip");
    ASSERT_TRUE(Shown<PanelHome>());
    Frames();
    Press(ui->GetPopup<PanelHome>(), "Panel/BtnPlay");
    ASSERT_TRUE(WaitFor("Level 0"));

    // Level 0 won: the rating popup comes first, then the win popup pays the level's coins.
    ASSERT_TRUE(Play("level0_win", [&] { return RatingPopup() || WinShown(); }));
    EXPECT_FALSE(Shown<PanelRate>());  // the five-star rating popup, not the framework screen
    RateManager* rate = RatingPopup();
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(WinShown());
    Seconds(0.3f);
    rate->btnBackdrop->Press();
    Seconds(0.3f);
    ASSERT_TRUE(WinShown());
    EXPECT_EQ(SaveLoadData::Data.Coin, GameManager::Instance->Coin_Per_Level[0]);

    // Level 1 follows without a full-screen ad, and so does level 2.
    for (int won : {1, 2}) {
        SCOPED_TRACE(won);
        Press(ui->GetPopup<PanelWin>(), "Panel/BtnNextLevel");
        EXPECT_FALSE(AdOverlay::Get().IsPresenting());
        ASSERT_TRUE(WaitFor("Level " + std::to_string(won)));
        ASSERT_TRUE(Play("level" + std::to_string(won) + "_win", [&] { return WinShown(); }));
    }
    // After the third won level the placeholder interstitial shows; its close goes on to level 3.
    Press(ui->GetPopup<PanelWin>(), "Panel/BtnNextLevel");
    EXPECT_TRUE(AdOverlay::Get().IsPresenting());
    Frames(30);
    EXPECT_EQ(SceneName(), "Level 2");
    ASSERT_TRUE(WaitFor("Level 3"));
    EXPECT_FALSE(AdOverlay::Get().IsPresenting());

    // Level 3 lost: the lose popup, and replay restarts the level.
    ASSERT_TRUE(Play("level3_lose", [&] { return Shown<PanelLose>(); }));
    HeroController* lostHero = HeroController::Instance;
    Press(ui->GetPopup<PanelLose>(), "Panel/BtnRePlay");
    for (int frame = 0; frame < 600 && (HeroController::Instance == lostHero || GamePopup::IsHavePopupOpen());
         ++frame)
        Frames();
    EXPECT_EQ(SceneName(), "Level 3");
    ASSERT_NE(HeroController::Instance, lostHero);
    EXPECT_FALSE(GamePopup::IsHavePopupOpen());

    // Pausing in the in-level settings freezes the level.
    HeroController* hero = HeroController::Instance;
    hero->AutoRun();
    Seconds(0.5f);
    Press(ui->PanelTop.Get(), "Bar/BtnPanelSetting");
    ASSERT_TRUE(Shown<PanelSettingInGame>());
    const Vector3 at = hero->transform()->position();
    Seconds(1.0f);
    EXPECT_EQ(hero->transform()->position(), at);
    Press(ui->GetPopup<PanelSettingInGame>(), "Panel/BtnResume");
    Seconds(0.5f);
    EXPECT_NE(hero->transform()->position(), at);
}

}  // namespace
}  // namespace tw
