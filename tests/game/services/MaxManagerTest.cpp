/*
 * Covers the mediation manager's handling of failed loads and displays, its app-open ad on return
 * and the remote switches of its banner views. Tests set fill or failure rates before Start(), or
 * pass a changed copy to AdsSettings::Set() afterwards, then follow the manager's retry counter,
 * callbacks and the readiness of each ad unit. The manager shares the capping reference
 * dateShowFull with the API facade, so ads shown here also count there.
 */
#include <gtest/gtest.h>

#include "engine/services/MediationAds.h"
#include "game/services/AdStoreKeys.h"
#include "tests/game/services/ServicesFixture.h"

namespace tw::test {
namespace {

class MaxManagerTest : public ServicesTest {};

TEST_F(MaxManagerTest, RetryWaitDoublesUpToSixtyFourSeconds) {
    // The wait is 2^attempt seconds with the exponent stopping at 6: attempt 5 gives 32, while 6,
    // 7 and 8 all give 64.
    const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 0; attempt < 9; ++attempt)
        EXPECT_EQ(MaxManager::RetryDelay(attempt), expected[attempt]);
}

TEST_F(MaxManagerTest, FailedInterstitialLoadsAreRetriedWithBackOffUntilOneFills) {
    settings.mediation.Of(AdKind::Interstitial).fillRate = 0;
    Start();  // the first load has failed by now
    ASSERT_EQ(max->retryAttempt, 1);
    // After failure n the next load starts 2^n s later and answers 0.1 s after that.
    double failedAt = 0.2;  // SDK start 0.1 s, first load 0.1 s
    // The list begins at 2 and not at 1 because the counter is already 1 after the first failure.
    const int gaps[] = {2, 4, 8, 16, 32, 64, 64};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const double next = failedAt + gaps[i] + 0.1;
        // Looks 0.05 s either side of the expected answer. The first retry is due at 0.2 + 2 + 0.1
        // = 2.3 s, so the counter must still be 1 at 2.25 and be 2 at 2.35.
        StepUntil(next - 0.05);
        EXPECT_EQ(max->retryAttempt, i + 1) << "not retried early";
        StepUntil(next + 0.05);
        EXPECT_EQ(max->retryAttempt, i + 2);
        failedAt = next;
    }
    // The first failure during Start() plus the seven retries of the loop.
    EXPECT_EQ(Count("attribution", "af_inters_load_fail"), 8);

    AdsSettings s = settings;
    s.mediation.Of(AdKind::Interstitial).fillRate = 1;
    AdsSettings::Set(s);
    // The next attempt waits 64 s and needs 0.1 s to answer, so 64.2 s is enough for it to fill.
    Seconds(64.2f);
    EXPECT_EQ(max->retryAttempt, 0) << "a fill resets the series";
    EXPECT_TRUE(MediationAds::Get().IsInterstitialReady(max->ad_Full));
}

TEST_F(MaxManagerTest, InterstitialThatFailsToDisplayStillLetsTheScreenContinue) {
    settings.mediation.Of(AdKind::Interstitial).displayFailRate = 1;
    Start();
    int continued = 0;
    api->ShowFull([&] { ++continued; });
    EXPECT_EQ(continued, 0);
    Frames(1);  // display failure arrives
    // The failure takes one frame to arrive and the continuation runs on the frame after it, the
    // same delay as after a normal close.
    EXPECT_EQ(continued, 0);
    Frames(1);
    EXPECT_EQ(continued, 1);
    // The callback is cleared once used, so a later ad cannot run it a second time.
    EXPECT_EQ(max->_onFullClosed, nullptr);
    Seconds(0.2f);
    EXPECT_TRUE(MediationAds::Get().IsInterstitialReady(max->ad_Full)) << "reloaded";
}

TEST_F(MaxManagerTest, RewardedVideoThatFailsToDisplayGrantsNothingAndReloads) {
    settings.mediation.Of(AdKind::Rewarded).displayFailRate = 1;
    Start();
    int rewards = 0;
    api->ShowVideo([&] { ++rewards; });
    Seconds(0.5f);
    EXPECT_EQ(rewards, 0);
    // The pending reward is dropped with the failed display and cannot be paid out by the video
    // that reloads.
    EXPECT_EQ(max->_onVideoRewarded, nullptr);
    EXPECT_TRUE(MediationAds::Get().IsRewardedAdReady(max->ad_Video));
}

TEST_F(MaxManagerTest, AppOpenOnReturnFollowsSwitchesSkipAndCapping) {
    struct Case {
        const char* what;
        bool useOpenAds;
        int openOnOff;  // -1: not stored
        bool skipNext;
        int secondsSinceFull;
        bool shows;
    };
    // Here the capping boundary is exclusive: 15 s after a full-screen ad is still refused and 16
    // s passes. A stored switch of 1 leaves app-open ads to the other network, while 0 or no value
    // keeps them here.
    const Case cases[] = {
        {"kind switched off", false, -1, false, 60, false},
        {"second network chosen", true, 1, false, 60, false},
        {"right after a full-screen ad", true, -1, true, 60, false},
        {"15 s after the last full-screen ad", true, -1, false, 15, false},
        {"16 s after", true, 0, false, 16, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refused rows leave the loaded ad in place and the row that shows one waits for its
        // reload, so readiness does not affect the outcome.
        ASSERT_TRUE(MediationAds::Get().IsAppOpenAdReady(max->AppOpenAdUnitId));
        max->IsShowOpenAds = c.useOpenAds;
        store.DeleteKey(AdStoreKeys::open_ad_on_off);
        if (c.openOnOff >= 0) store.SetInt(AdStoreKeys::open_ad_on_off, c.openOnOff);
        max->notshowOpenAds = c.skipNext;
        api->dateShowFull = Clock::Now().AddSeconds(-c.secondsSinceFull);
        max->ShowAdIfReady();
        EXPECT_EQ(AdOverlay::Get().IsPresenting(), c.shows);
        if (c.skipNext) EXPECT_FALSE(max->notshowOpenAds) << "the skip is used up";
        if (c.shows) {
            EXPECT_EQ(AdOverlay::Get().Current()->presentation.title, "App open ad");
            // Moving the clock by 3 s while the ad is up separates the time of hiding from the
            // time of showing, so the check below can tell which one was stored.
            const DateTime closedAt = Clock::Now().AddSeconds(3);
            Clock::SetNow(closedAt);
            Seconds(1.2f);
            EXPECT_EQ(api->dateShowFull, closedAt) << "the capping reference moves when it is hidden";
            Seconds(0.2f);
            EXPECT_TRUE(MediationAds::Get().IsAppOpenAdReady(max->AppOpenAdUnitId)) << "the next one loads";
        }
    }
}

TEST_F(MaxManagerTest, BannerAndMediumRectangleObeyTheirRemoteSwitches) {
    // Stored before Start(), so the manager takes the remote unit in place of its configured one.
    store.SetString(AdStoreKeys::mrec_ad_id, "remote-mrec-unit");
    Start();
    EXPECT_EQ(max->MRecAdUnitId, "remote-mrec-unit");
    EXPECT_TRUE(max->MRecIsLoaded);
    EXPECT_TRUE(log.Contains("MRec ad loaded"));

    api->ShowMRecAds();
    api->ShowBannerMax();
    Frames(1);
    EXPECT_TRUE(MediationAds::Get().IsViewShowing(max->MRecAdUnitId));
    EXPECT_TRUE(MediationAds::Get().IsViewShowing(max->bannerAdUnitId));
    api->HideMRecAds();
    api->HideBanner();
    EXPECT_FALSE(MediationAds::Get().IsViewShowing(max->MRecAdUnitId));
    EXPECT_FALSE(MediationAds::Get().IsViewShowing(max->bannerAdUnitId));

    // Both views are hidden at this point, so the switches are tested by whether the following
    // requests bring them back.
    store.SetInt(AdStoreKeys::mrec_ad_on_off, 0);
    store.SetInt(AdStoreKeys::banner_ad_on_off, 0);
    api->ShowMRecAds();
    api->ShowBannerMax();
    EXPECT_FALSE(MediationAds::Get().IsViewShowing(max->MRecAdUnitId));
    EXPECT_FALSE(MediationAds::Get().IsViewShowing(max->bannerAdUnitId));
}

}  // namespace
}  // namespace tw::test
