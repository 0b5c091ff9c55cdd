/*
 * Drives the app-open ad, the collapsible banner, the loading interstitial and the revenue report
 * of the direct ad network through the shared services fixture. Tests change the store or the ad
 * settings first, call Start() so that the first ads load, then act through admob or api and look
 * at AdOverlay, the mediation banner or the recorded events. Two times are in play: Frames() and
 * Seconds() step the engine, while Clock::Advance() moves the wall clock that expiry and capping
 * are measured on.
 */
#include <gtest/gtest.h>

#include "engine/services/DirectAds.h"
#include "engine/services/MediationAds.h"
#include "game/services/AdStoreKeys.h"
#include "tests/game/services/ServicesFixture.h"

namespace tw::test {
namespace {

class AdmobManagerTest : public ServicesTest {
protected:
    // The switch is stored here, ahead of the Start() in each test, so it is already in place when
    // the managers come up.
    void SetUp() override {
        ServicesTest::SetUp();
        store.SetInt(AdStoreKeys::open_ad_on_off, 1);  // app-open ads on return come from this network
    }
    // Leaves the game for `seconds` and comes back; returns whether an app-open ad went up.
    bool Return(int seconds) {
        t.engine().ApplicationPause(true);
        // Only the wall clock moves while the game is paused; no frames run, as on a device in the
        // background.
        Clock::Advance(seconds);
        t.engine().ApplicationPause(false);
        Frames(2);
        bool shown = AdOverlay::Get().IsPresenting();
        if (shown) Seconds(1.5f);  // closes; the next one loads
        return shown;
    }
};

TEST_F(AdmobManagerTest, AppOpenAdExpiresFourHoursAfterLoading) {
    Start();
    ASSERT_TRUE(admob->IsAppOpenAdAvailable());
    // Exact equality works because stepping frames in Start() leaves the wall clock where it was
    // when the ad loaded.
    EXPECT_EQ(admob->appOpenExpireTime, Clock::Now().AddSeconds(AdmobManager::APPOPEN_TIMEOUT));

    Clock::Advance(AdmobManager::APPOPEN_TIMEOUT + 1);
    EXPECT_FALSE(admob->IsAppOpenAdAvailable());
    int continued = 0;
    admob->ShowAppOpenAd([&] { ++continued; });
    EXPECT_EQ(continued, 1) << "an expired ad is not shown; the continuation runs at once";
    EXPECT_FALSE(AdOverlay::Get().IsPresenting());
}

TEST_F(AdmobManagerTest, AppOpenContinuationFollowsTheCloseAndBringsTheBannerBack) {
    Start();
    // One second before the expiry, the counterpart of the test above, where one second past it
    // the ad is refused.
    Clock::Advance(AdmobManager::APPOPEN_TIMEOUT - 1);
    int continued = 0;
    admob->ShowAppOpenAd([&] { ++continued; });
    ASSERT_TRUE(AdOverlay::Get().IsPresenting());
    EXPECT_EQ(continued, 0);
    Seconds(1.0f);  // the placeholder closes
    Frames(2);
    EXPECT_EQ(continued, 0) << "0.3 s after the close";
    // Waits past the 0.3 s between the close and the continuation; the count was still 0 just
    // before.
    Seconds(0.35f);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(MediationAds::Get().IsViewShowing(max->bannerAdUnitId));
}

TEST_F(AdmobManagerTest, ReturnFromTheBackgroundRespectsCappingAndAdClicks) {
    Start();
    admob->IsShowOpenApp = true;
    // The two absences sit either side of the 30 s capping: 20 s shows nothing, 31 s shows the ad.
    EXPECT_FALSE(Return(20)) << "within the 30 s capping";
    EXPECT_TRUE(Return(31));

    // The player taps the loading interstitial's ad, leaves for the advertiser and comes back.
    int continued = 0;
    admob->ShowFull([&] { ++continued; });
    ASSERT_TRUE(AdOverlay::Get().PressAd());
    Frames(1);
    EXPECT_FALSE(admob->IsShowOpenApp);
    Seconds(1.2f);
    EXPECT_EQ(continued, 1);
    // At 60 s the capping cannot be the cause, so the refusal comes from the ad click alone. That
    // return uses up the suppression, and the next one of the same length shows an ad.
    EXPECT_FALSE(Return(60)) << "no app-open ad after an ad click";
    EXPECT_TRUE(admob->IsShowOpenApp) << "re-armed";
    EXPECT_TRUE(Return(60));
}

TEST_F(AdmobManagerTest, AppStateChangesArriveOnTheMainLoop) {
    Start();
    admob->IsShowOpenApp = true;
    t.engine().ApplicationPause(true);
    // Longer than the 30 s capping, so the missing ad right after the resume can only mean that
    // the event is still waiting for a frame.
    Clock::Advance(40);
    t.engine().ApplicationPause(false);
    EXPECT_FALSE(AdOverlay::Get().IsPresenting()) << "handled on the next frame, not on the reporting thread";
    Frames(1);
    EXPECT_TRUE(AdOverlay::Get().IsPresenting());
}

TEST_F(AdmobManagerTest, CollapsibleBannerShowsSixSecondsThenEveryThirty) {
    Start();
    api->ShowBannerMax();
    Frames(1);
    ASSERT_TRUE(MediationAds::Get().IsViewShowing(max->bannerAdUnitId));

    api->ShowBannerAdMob();  // a screen asks for it
    Seconds(0.15f);
    ASSERT_NE(admob->BannerView, nullptr);
    EXPECT_TRUE(admob->BannerView->IsVisible());
    EXPECT_TRUE(admob->BannerView->IsCollapsible());
    EXPECT_FALSE(MediationAds::Get().IsViewShowing(max->bannerAdUnitId)) << "handed over";

    // 0.15 + 5.8 = 5.95 s since the request, just short of six; the next 0.2 s takes it to 6.15.
    Seconds(5.8f);
    EXPECT_NE(admob->BannerView, nullptr) << "still within six seconds";
    Seconds(0.2f);
    EXPECT_EQ(admob->BannerView, nullptr);
    EXPECT_TRUE(MediationAds::Get().IsViewShowing(max->bannerAdUnitId));

    // The refresh counts from the hand-back and brings the collapsible banner again at 30 s.
    Seconds(29.7f);
    // The hand-back happened somewhere in the last 0.2 s step, so at most 29.9 s of the 30 have
    // gone by here. The further 0.5 s passes the mark in either case.
    EXPECT_EQ(admob->BannerView, nullptr);
    Seconds(0.5f);
    ASSERT_NE(admob->BannerView, nullptr);
    EXPECT_TRUE(admob->BannerView->IsVisible());
}

TEST_F(AdmobManagerTest, BannerThatFailsToLoadFallsBackToTheMediationBanner) {
    settings.direct.Of(AdKind::CollapsibleBanner).fillRate = 0;
    Start();
    api->ShowBannerAdMob();
    Seconds(0.2f);
    EXPECT_TRUE(log.Contains("Banner view failed to load an ad with error : No fill"));
    EXPECT_TRUE(MediationAds::Get().IsViewShowing(max->bannerAdUnitId));
    EXPECT_EQ(admob->BannerView, nullptr);
}

TEST_F(AdmobManagerTest, InterstitialThatFailsToShowStillContinuesTheLoading) {
    settings.direct.Of(AdKind::Interstitial).displayFailRate = 1;
    Start();
    // The interstitial is loaded and showable, so the failure that follows comes from the display
    // step and not from a missing ad.
    ASSERT_TRUE(admob->Interstitial && admob->Interstitial->CanShowAd());
    int continued = 0;
    admob->ShowFull([&] { ++continued; });
    Frames(3);
    EXPECT_EQ(continued, 1);
}

TEST_F(AdmobManagerTest, RevenueInMillionthsIsReportedInCurrencyUnits) {
    Start();
    admob->TrackAdRevenue(AdValue{4200, "USD"}, "Banner");
    auto impressions = Events("analytics", "ad_impression");
    ASSERT_EQ(impressions.size(), 1u);
    // 4200 millionths make 0.0042. Analytics gets the number as a double, and the parameter order
    // is compared too.
    EXPECT_EQ(
        impressions[0].params,
        (std::vector<EventParam>{
            {"ad_platform", "Admob"}, {"value", 0.0042}, {"currency", "USD"}, {"ad_format", "Banner"}}));
    auto revenue = Events("attribution", Attribution::AdRevenueEvent);
    ASSERT_EQ(revenue.size(), 1u);
    // Attribution gets the same amount as text. Starting from false makes the test fail as well
    // when no parameter is called "value".
    bool found = false;
    for (auto& p : revenue[0].params)
        if (p.name == "value") found = std::get<std::string>(p.value) == "0.0042";
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tw::test
