/*
 * Checks the out-of-life popup against the saved lives and the time since the last refill, and the
 * restart popup against the loaded scene. SetLives writes the save fields, then ShowPopup makes
 * PanelOutOfLife turn them into hearts and a countdown; the expected values rest on one life per
 * 300 seconds and a stock of 3. Because the popup settles the lives when it opens, the save has to
 * be prepared before that call.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "tests/game/ui/ScreensFixture.h"

namespace tw {
namespace {

using test::ScreensTest;

class LivesTest : public ScreensTest {
protected:
    void SetLives(int lives, int secondsSinceRefill, bool livesOn = true) {
        SaveLoadData::Data.ActiveLifeCount = livesOn ? 1 : 0;
        SaveLoadData::Data.LifeCount = lives;
        // Counts back from the test clock: 310 puts the stamp 310 seconds in the past, while a
        // negative value such as -1000 puts it in the future, as after the clock is set back.
        SaveLoadData::Data.LastDateTimeAddLife =
            Clock::Now().AddSeconds(-secondsSinceRefill).ToInvariantString();
    }
    int HeartsOn(PanelOutOfLife* p) {
        int on = 0;
        for (auto& h : p->HeatImg) on += h->sprite == p->HeatOn ? 1 : 0;
        return on;
    }
};

TEST(LifeCountdownText, MinutesAndSecondsOfTheHour) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{299, "04:59"}, {300, "05:00"},   {1, "00:01"},
                 {0.6, "00:00"}, {247.9, "04:07"}, {3661, "01:01"}};
    // Fractions are cut, not rounded (247.9 gives 04:07), and whole hours drop out: 3661 is 1 h 1
    // min 1 s and shows 01:01.
    for (const Case& c : cases) EXPECT_EQ(PanelOutOfLife::FormatRemaining(c.seconds), c.text) << c.seconds;
}

TEST_F(LivesTest, OpeningRefillsWhatTheTimeAwayEarned) {
    StartMain();
    struct Case {
        const char* what;
        int lives, secondsAway;
        bool livesOn;
        int livesAfter;
        bool countdown;
        const char* text;
    } cases[] = {
        {"one second to go", 2, 299, true, 2, true, "00:01"},
        {"a life earned, part of the next kept", 0, 310, true, 1, true, "04:50"},
        {"enough to fill the stock", 1, 650, true, 3, false, ""},
        {"full stock", 3, 5000, true, 3, false, ""},
        {"clock set back", 0, -1000, true, 0, true, "05:00"},
        {"lives switched off", 1, 900, false, 1, true, "05:00"},
    };
    // Whole periods become lives and the rest stays on the countdown: 310 s is one life plus 10 s,
    // so 300 - 10 = 290 s shows as 04:50. The row with lives switched off has to stay last, as the
    // button check after the loop uses its save and expects 1 life.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLives(c.lives, c.secondsAway, c.livesOn);
        ui->ClearPopup();
        auto* p = ui->ShowPopup<PanelOutOfLife>();
        EXPECT_EQ(SaveLoadData::Data.LifeCount, c.livesAfter);
        EXPECT_EQ(HeartsOn(p), c.livesAfter);
        EXPECT_EQ(p->GroupInfo->activeSelf(), c.countdown);
        EXPECT_EQ(p->BtnWatchAds->activeSelf(), c.countdown);
        if (c.countdown) EXPECT_EQ(p->lifeCountdownText->text, c.text);
    }
    // The switch off: the free-life button changes nothing.
    auto* p = ui->GetPopup<PanelOutOfLife>();
    p->ButtonADSLife();
    EXPECT_EQ(SaveLoadData::Data.LifeCount, 1);
}

TEST_F(LivesTest, TheCountdownAddsALifeAndStartsAgain) {
    StartMain();
    SetLives(1, 299);
    const std::string lastRefill = SaveLoadData::Data.LastDateTimeAddLife;
    auto* p = ui->ShowPopup<PanelOutOfLife>();
    EXPECT_EQ(p->lifeCountdownText->text, "00:01");
    EXPECT_EQ(SaveLoadData::Data.LastDateTimeAddLife, lastRefill);  // no whole period yet
    // 299 + 1 = 300 seconds since the stamp completes the period; the frames stepped next let the
    // open popup notice it.
    Clock::Advance(1);
    Seconds(1.1f);
    EXPECT_EQ(SaveLoadData::Data.LifeCount, 2);
    EXPECT_EQ(HeartsOn(p), 2);
    EXPECT_EQ(SaveLoadData::Data.LastDateTimeAddLife, Clock::Now().ToInvariantString());
    EXPECT_EQ(p->lifeCountdownText->text, "04:59");
    // The free life fills the stock: no countdown any more.
    p->ButtonADSLife();
    EXPECT_EQ(SaveLoadData::Data.LifeCount, 3);
    EXPECT_FALSE(p->GroupInfo->activeSelf());
}

TEST_F(LivesTest, LosingTheLastLifeWhileOpenDoesNotLoop) {
    StartMain();
    SetLives(1, 0);
    auto* p = ui->ShowPopup<PanelOutOfLife>();
    SaveLoadData::AddLife(-1);  // posts Life_Change at 0 lives; the popup refreshes once
    EXPECT_EQ(HeartsOn(p), 0);
    p->ButtonBack();
    Seconds(0.5f);
    EXPECT_FALSE(Shown<PanelOutOfLife>());
    SaveLoadData::AddLife(-1);  // closed: no longer listening
    EXPECT_EQ(HeartsOn(p), 0);
}

TEST_F(LivesTest, RestartReloadsTheLevelDirectly) {
    StartMain();
    EnterLevel(4);
    auto* restart = ui->ShowPopup<PanelRestartGame>();
    restart->ButtonNo();
    Seconds(0.5f);
    EXPECT_FALSE(Shown<PanelRestartGame>());
    EXPECT_EQ(SceneName(), "Level 4");
    ui->ShowPopup<PanelRestartGame>()->ButtonYes();
    // The scene name is read only after frames have run, so that the reload can take effect.
    Frames();
    EXPECT_EQ(SceneName(), "Level 4");
    EXPECT_FALSE(Shown<PanelLoading>());  // straight in, no loading overlay
}

}  // namespace
}  // namespace tw
