/*
 * Exercises the API facade: which ad requests it lets through, how it starts analytics, and how it
 * counts starts and play time across runs. Requests enter through api, pass the remote switches
 * and the capping kept in the store, and go on to the mediation manager; results are read from
 * AdOverlay, the callback counters and the recorded events. Tests of start-up call Build() and
 * step the engine themselves, so they can look at states before analytics is ready, while the
 * others use Start(). Values from an earlier run are imitated by writing the store before either
 * call.
 */
#include <gtest/gtest.h>

#include "engine/services/Analytics.h"
#include "engine/services/MediationAds.h"
#include "game/services/AdStoreKeys.h"
#include "game/services/LogEventTolvan.h"
#include "tests/game/services/ServicesFixture.h"

namespace tw::test {
namespace {

class ApiTest : public ServicesTest {};

TEST_F(ApiTest, FullScreenRequestPassesOnlyWhenEveryRuleAllows) {
    // One row of conditions and whether the request should reach the network; -1 means that the
    // key is absent, so the built-in default applies.
    struct Case {
        const char* what;
        bool device, testGame, withMax;
        int onOff;    // -1: not stored
        int capping;  // -1: not stored (15)
        int secondsSinceLast;
        bool handed;
    };
    // The capping boundary is inclusive: with the default of 15, 10 s is refused and exactly 15 s
    // passes. A stored 30 replaces the default, so 20 s is refused. 86400 is a full day, which
    // takes capping out of the other rows.
    const Case cases[] = {
        {"first request of the run", true, false, true, -1, -1, 86400, true},
        {"development desktop", false, false, true, -1, -1, 86400, false},
        {"test switch", true, true, true, -1, -1, 86400, false},
        {"remote switch off", true, false, true, 0, -1, 86400, false},
        {"remote switch on", true, false, true, 1, -1, 86400, true},
        {"10 s after the last, default capping", true, false, true, -1, -1, 10, false},
        {"15 s after the last, default capping", true, false, true, -1, -1, 15, true},
        {"20 s after the last, capping 30", true, false, true, -1, 30, 20, false},
        {"no mediation manager", true, false, false, -1, -1, 86400, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a fresh copy, so the device flag of one row does not carry over to
        // the next.
        AdsSettings s = settings;
        s.device = c.device;
        // The ad stays up until the test closes it, which lets the row check that the continuation
        // has not run while it is showing.
        s.autoClose = AutoClose::Never;
        AdsSettings::Set(s);
        // Deleting both keys first removes what an earlier row stored and gives -1 its meaning.
        store.DeleteKey(AdStoreKeys::inter_ad_on_off);
        store.DeleteKey(AdStoreKeys::inter_ad_capping_time);
        if (c.onOff >= 0) store.SetInt(AdStoreKeys::inter_ad_on_off, c.onOff);
        if (c.capping >= 0) store.SetInt(AdStoreKeys::inter_ad_capping_time, c.capping);
        api->testGame = c.testGame;
        api->Max = c.withMax ? max : nullptr;
        api->dateShowFull = Clock::Now().AddSeconds(-c.secondsSinceLast);
        // Rules out a missing ad as the reason for a refusal, so the outcome depends on the row's
        // conditions alone.
        ASSERT_TRUE(MediationAds::Get().IsInterstitialReady(max->ad_Full));

        // The events pile up over all rows, so each row compares against the counts taken just
        // before its request.
        const int calls = Count("attribution", "af_inters_call_show");
        const int passed = Count("attribution", "af_inters_passed_capping_time");
        int continued = 0;
        api->ShowFull([&] { ++continued; });
        // The call is counted even for a refused request; the passed event appears only when the
        // request is handed on.
        EXPECT_EQ(Count("attribution", "af_inters_call_show"), calls + 1);
        EXPECT_EQ(Count("attribution", "af_inters_passed_capping_time"), passed + (c.handed ? 1 : 0));
        EXPECT_EQ(AdOverlay::Get().IsPresenting(), c.handed);
        EXPECT_EQ(continued, c.handed ? 0 : 1) << "without an ad the continuation runs at once";
        if (c.handed) {
            Seconds(1.1f);
            ASSERT_TRUE(AdOverlay::Get().PressClose());
            // Long enough for the next interstitial to load, which the readiness check at the top
            // of the next row relies on.
            Seconds(1.5f);  // hidden, continuation, reload
            EXPECT_EQ(continued, 1);
        }
    }
}

TEST_F(ApiTest, CappingCountsFromTheCloseAndContinuationFollowsOneFrameLater) {
    settings.autoClose = AutoClose::Never;
    Start();
    const DateTime shownAt = Clock::Now();
    int continued = 0;
    api->ShowFull([&] { ++continued; });
    Frames(1);  // displayed
    // Displaying the ad sets the capping reference first; closing it moves the reference again.
    EXPECT_EQ(api->dateShowFull, shownAt);

    Clock::Advance(8);  // the player watches for a while
    Seconds(1.1f);
    ASSERT_TRUE(AdOverlay::Get().PressClose());
    Frames(1);  // the hidden event arrives: the reference moves, the continuation waits a frame
    EXPECT_EQ(api->dateShowFull, shownAt.AddSeconds(8));
    EXPECT_EQ(continued, 0);
    Frames(1);
    EXPECT_EQ(continued, 1);
    Seconds(1.5f);  // the next interstitial loads

    Clock::Advance(10);
    // Only 10 s since the close but 18 s since the ad was shown, so a count from the show would
    // have let this request through.
    api->ShowFull([&] { ++continued; });
    EXPECT_EQ(continued, 2) << "10 s after the close: capped";
    Clock::Advance(5);
    // 10 + 5 = 15 s since the close, the first moment at which the default capping allows another
    // ad. The count stays at 2 because the continuation now waits for that ad.
    api->ShowFull([&] { ++continued; });
    EXPECT_EQ(continued, 2) << "15 s after the close: handed to the network";
    EXPECT_TRUE(AdOverlay::Get().IsPresenting());
}

struct RewardedCase {
    const char* what;
    bool testGame;
    float rewardedFill;
    bool closeEarly;
    int expectedRewards;
    bool expectEvent;
};
class RewardedVideoTest : public ServicesTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedVideoTest, GrantsOnlyWhenEarned) {
    const RewardedCase& c = GetParam();
    settings.autoClose = AutoClose::Never;
    settings.mediation.Of(AdKind::Rewarded).fillRate = c.rewardedFill;
    Start(c.testGame);
    int rewards = 0;
    api->ShowVideo([&] { ++rewards; });
    // With no video loaded or with the test switch on, no ad goes up and there is nothing to
    // close.
    if (AdOverlay::Get().IsPresenting()) {
        // Watching for 1.1 s earns the reward; skipping the wait closes the video before it is
        // earned.
        if (!c.closeEarly) Seconds(1.1f);
        ASSERT_TRUE(AdOverlay::Get().PressClose());
    }
    Seconds(0.5f);
    EXPECT_EQ(rewards, c.expectedRewards);
    EXPECT_EQ(Count("attribution", "af_rewarded_call_show"), c.expectEvent ? 1 : 0);
    if (c.closeEarly)
        EXPECT_TRUE(MediationAds::Get().IsRewardedAdReady(max->ad_Video)) << "the next video is loaded";
    if (c.rewardedFill == 0) {
        // The first press must not leave a pending reward behind that a later press could pay out.
        api->ShowVideo([&] { ++rewards; });
        Seconds(0.5f);
        EXPECT_EQ(rewards, 0) << "a later press finds nothing either";
    }
}

// The test switch row grants the reward without an ad and without the call event, so
// expectedRewards is 1 while expectEvent is false.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideoTest,
                         ::testing::Values(RewardedCase{"watched", false, 1.0f, false, 1, true},
                                           RewardedCase{"no video loaded", false, 0.0f, false, 0, true},
                                           RewardedCase{"closed before the end", false, 1.0f, true, 0, true},
                                           RewardedCase{"test switch", true, 1.0f, false, 1, false}));

TEST_F(ApiTest, AnalyticsStartsOnceAfterItsCheckSucceeds) {
    settings.analytics.availableAfterChecks = 3;
    Build();
    // Only the first two checks have answered by now, both negative; a further second brings the
    // third, which succeeds.
    Seconds(1.5f);
    EXPECT_FALSE(api->fireBaseInitDone);
    EXPECT_EQ(api->dependencyStatus, DependencyStatus::UnavailableOther);
    Seconds(1.0f);  // third check answers
    EXPECT_TRUE(api->fireBaseInitDone);
    EXPECT_EQ(api->dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(api->InitAttempts(), 3);
    Seconds(5.0f);
    EXPECT_EQ(api->InitAttempts(), 3) << "no checks after success";
    // The order matters: login is sent before open_app, and each only once although three checks
    // were made.
    EXPECT_EQ(Names("analytics"), (std::vector<std::string>{Analytics::EventLogin, "open_app"}));
    EXPECT_EQ(store.GetInt(AdStoreKeys::Play_App_Times), 1);
}

TEST_F(ApiTest, AnalyticsThatNeverComesIsGivenUpAfterSixtyChecks) {
    settings.analytics.available = false;
    settings.analytics.unavailableStatus = DependencyStatus::UnavailableMissing;
    Build();
    // 70 s is more than the 60 checks take, so a check beyond the limit would show up in the
    // counts.
    Seconds(70.0f);
    // The facade's own count and the number of checks the service saw must agree.
    EXPECT_EQ(api->InitAttempts(), API::kInitAttempts);
    EXPECT_EQ(Analytics::Get().ChecksMade(), API::kInitAttempts);
    EXPECT_FALSE(api->fireBaseInitDone);
    EXPECT_EQ(api->dependencyStatus, DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(Events("analytics").empty());
}

// The start count left by earlier runs and the exact event names, in order, that the next start
// should send.
struct OpenCase {
    int storedBefore;
    std::vector<std::string> expected;
};
class OpenCounterTest : public ServicesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenCounterTest, SecondAndThirdStartsAreReported) {
    store.SetInt(AdStoreKeys::Play_App_Times, GetParam().storedBefore);
    Build();
    Seconds(0.5f);
    EXPECT_EQ(Names("analytics"), GetParam().expected);
    for (auto& e : Events("analytics")) {
        // The count is sent as an integer under a parameter with the same name as the event.
        if (e.name == "Play_2_Times") EXPECT_EQ(e.params, (std::vector<EventParam>{{"Play_2_Times", 2}}));
        if (e.name == "Play_3_Times") EXPECT_EQ(e.params, (std::vector<EventParam>{{"Play_3_Times", 3}}));
    }
}

// The stored count is that of earlier starts: 1 makes this the second start and 2 the third, so
// only those rows add an event, placed between login and open_app.
INSTANTIATE_TEST_SUITE_P(Starts, OpenCounterTest,
                         ::testing::Values(OpenCase{0, {"login", "open_app"}},
                                           OpenCase{1, {"login", "Play_2_Times", "open_app"}},
                                           OpenCase{2, {"login", "Play_3_Times", "open_app"}},
                                           OpenCase{3, {"login", "open_app"}}));

TEST_F(ApiTest, PlayTimeMilestonesAreSentOnceEver) {
    // The value is in seconds despite the key's name: 650 is past 300 and 600 but short of 900, so
    // the 5 and 10 minute events are due and the 15 minute one is not.
    store.SetInt(AdStoreKeys::D0_Time_Minutes, 650);
    Build();
    Frames(3);
    EXPECT_EQ(Count("analytics", "D0_5_Minutes"), 0) << "nothing before analytics is usable";
    Seconds(0.5f);
    EXPECT_EQ(Count("analytics", "D0_5_Minutes"), 1);
    EXPECT_EQ(Count("analytics", "D0_10_Minutes"), 1);
    EXPECT_EQ(Count("analytics", "D0_15_Minutes"), 0);
    auto five = Events("analytics", "D0_5_Minutes");
    EXPECT_EQ(five[0].params, (std::vector<EventParam>{{"D0_5_Minutes", "D0_5_Minutes"}}));

    Clock::Advance(250);  // 900 s in all
    // 650 + 250 = 900 reaches the 15 minute mark exactly, and the milestones already sent stay at
    // one.
    Frames(2);
    EXPECT_EQ(Count("analytics", "D0_15_Minutes"), 1);
    EXPECT_EQ(Count("analytics", "D0_5_Minutes"), 1);
    EXPECT_EQ(api->timeGamePlay, 900);

    // Background time does not count, and the total survives the pause.
    t.engine().ApplicationPause(true);
    EXPECT_EQ(store.GetInt(AdStoreKeys::D0_Time_Minutes), 900);
    // An hour away would take the total past 1200 s and send the 20 minute event if background
    // time were counted.
    Clock::Advance(3600);
    t.engine().ApplicationPause(false);
    Frames(2);
    EXPECT_EQ(api->timeGamePlay, 900);
    EXPECT_EQ(Count("analytics", "D0_20_Minutes"), 0);
}

TEST_F(ApiTest, AMilestoneSentInAnEarlierRunIsNotSentAgain) {
    store.SetInt(AdStoreKeys::D0_Time_Minutes, 650);
    // A milestone is remembered under its own event name, so this mark blocks the 5 minute event
    // while the 10 minute one still goes out.
    store.SetInt("D0_5_Minutes", 1);
    Build();
    Seconds(0.5f);
    EXPECT_EQ(Count("analytics", "D0_5_Minutes"), 0);
    EXPECT_EQ(Count("analytics", "D0_10_Minutes"), 1);
}

TEST_F(ApiTest, PauseBeforeTheFirstFrameKeepsEarlierPlayTime) {
    store.SetInt(AdStoreKeys::D0_Time_Minutes, 650);
    Build();
    t.engine().ApplicationPause(false);  // some platforms report a resume right after start-up
    // The stored total has not been taken up by a frame yet; saving the in-memory count at this
    // point would overwrite 650.
    EXPECT_EQ(store.GetInt(AdStoreKeys::D0_Time_Minutes), 650);
}

TEST_F(ApiTest, PlayTimeFreezesAfterADay) {
    store.SetInt(AdStoreKeys::D0_Time_Minutes, API::kPlayTimeCeiling + 1);
    Build();
    Seconds(0.5f);
    Clock::Advance(100);
    Frames(2);
    // Past the ceiling the counter stays at 0, and the pause below must not write that 0 over the
    // stored total.
    EXPECT_EQ(api->timeGamePlay, 0);
    t.engine().ApplicationPause(true);
    EXPECT_EQ(store.GetInt(AdStoreKeys::D0_Time_Minutes), API::kPlayTimeCeiling + 1);
}

TEST_F(ApiTest, SecondFacadeDestroysItselfAndTheFirstKeepsItsState) {
    Start();
    // A recognisable reference time, so that any reset by the second facade would be noticed.
    const DateTime reference = Clock::Now().AddSeconds(-42);
    api->dateShowFull = reference;
    GameObject* again = GameObject::Create("Services (reloaded)");
    again->AddComponent<API>();
    // The duplicate is gone after one frame, and API::Instance must still point to the first
    // facade.
    Frames(1);
    EXPECT_EQ(API::Instance, api);
    EXPECT_EQ(api->dateShowFull, reference);
    EXPECT_TRUE(api->fireBaseInitDone);
    EXPECT_EQ(GameObject::Find("Services (reloaded)"), nullptr);
}

TEST_F(ApiTest, TestSwitchTurnsOffTheMediationKindsAndEveryBannerCall) {
    Start(/*testGame=*/true);
    EXPECT_FALSE(max->IsShowBanner || max->IsShowFull || max->IsShowVideo || max->IsShowOpenAds ||
                 max->IsShowMrecAds);
    EXPECT_NE(LogEventTolvan::instance, nullptr) << "the level reporter exists from start-up on";
    api->ShowBannerAdMob();
    api->ShowBannerMax();
    api->ShowMRecAds();
    Seconds(0.5f);
    // An empty description means that no banner view was created, not merely that none is visible.
    EXPECT_TRUE(AdOverlay::Get().Describe().empty());
}

}  // namespace
}  // namespace tw::test
