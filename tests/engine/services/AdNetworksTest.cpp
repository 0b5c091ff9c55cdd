/*
 * Drives the mediated and the direct ad network, the overlay that shows their placeholders and the
 * consent service through a stepped engine, and checks the callbacks they raise. Each test
 * installs its settings with AdsSettings::Set before it creates the TestEngine, so the services
 * start under them. Loads, countdowns and answers move on as the engine is stepped, which is why
 * almost every request is followed by a step before its result is checked.
 */
#include <gtest/gtest.h>

#include "engine/services/AdOverlay.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/ConsentService.h"
#include "engine/services/DirectAds.h"
#include "engine/services/MediationAds.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

class AdNetworksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With automatic closing off, a placeholder stays up until a test presses its close
        // button; the consent form test switches it on again.
        settings.autoClose = AutoClose::Never;
        for (AdNetworkBehaviour* n : {&settings.mediation, &settings.direct}) {
            n->initLatency = 0.1f;
            for (auto& k : n->kinds) {
                // Equal bounds take chance out of the latency: start-up and each load take 0.1 s,
                // so the 0.2 s steps in the tests cover either.
                k.latencyMin = k.latencyMax = 0.1f;
                k.countdown = 1.0f;
            }
        }
    }
    // The settings are shared by the whole process, so they are put back for the test that runs
    // next.
    void TearDown() override { AdsSettings::Reset(); }
    AdsSettings settings;
};

// Loads `count` interstitials one after another and writes down which filled.
std::string LoadOutcomes(const AdsSettings& settings, int count) {
    // The settings go in first and the engine is new on each call, so two calls with equal
    // settings begin alike.
    AdsSettings::Set(settings);
    TestEngine t;
    MediationAds& sdk = MediationAds::Get();
    std::string outcomes;
    sdk.Interstitial.OnAdLoadedEvent.Add([&](const std::string&, const AdInfo&) { outcomes += 'F'; });
    sdk.Interstitial.OnAdLoadFailedEvent.Add([&](const std::string&, const AdError&) { outcomes += '-'; });
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    t.StepSeconds(0.2f);
    for (int i = 0; i < count; ++i) {
        sdk.LoadInterstitial("unit");
        t.StepSeconds(0.2f);
        // A filled ad is shown and closed before the next load; 1.1 s outlasts the 1.0 s countdown
        // that holds the close button back. A failed load goes straight on to the next round.
        if (sdk.IsInterstitialReady("unit")) {
            sdk.ShowInterstitial("unit");
            t.StepSeconds(1.1f);
            AdOverlay::Get().PressClose();
            t.Step(2);
        }
    }
    return outcomes;
}

TEST_F(AdNetworksTest, TheSameSeedGivesTheSameRun) {
    // At a fill rate of 0.5 the seed decides which loads fill. The string has to hold both an F
    // and a -, or two equal runs would prove little.
    settings.mediation.Of(AdKind::Interstitial).fillRate = 0.5f;
    settings.seed = 7;
    const std::string first = LoadOutcomes(settings, 16);
    EXPECT_EQ(LoadOutcomes(settings, 16), first);
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    // Sixteen two-way outcomes allow 65536 strings, so two seeds are unlikely to agree by chance.
    settings.seed = 8;
    EXPECT_NE(LoadOutcomes(settings, 16), first);
}

TEST_F(AdNetworksTest, RewardedVideoRewardsOnlyAWatchToTheEnd) {
    AdsSettings::Set(settings);
    TestEngine t;
    MediationAds& sdk = MediationAds::Get();
    std::vector<std::string> events;
    sdk.Rewarded.OnAdDisplayedEvent.Add(
        [&](const std::string&, const AdInfo&) { events.push_back("displayed"); });
    sdk.Rewarded.OnAdRevenuePaidEvent.Add(
        [&](const std::string&, const AdInfo&) { events.push_back("paid"); });
    sdk.Rewarded.OnAdReceivedRewardEvent.Add(
        [&](const std::string&, const Reward&, const AdInfo&) { events.push_back("reward"); });
    sdk.Rewarded.OnAdHiddenEvent.Add([&](const std::string&, const AdInfo&) { events.push_back("hidden"); });
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    t.StepSeconds(0.2f);
    for (bool watchToTheEnd : {true, false}) {
        // One engine and one set of listeners serve both rounds, so the events of the first are
        // dropped before the second is compared.
        events.clear();
        sdk.LoadRewardedAd("video");
        t.StepSeconds(0.2f);
        sdk.ShowRewardedAd("video");
        ASSERT_TRUE(AdOverlay::Get().IsPresenting());
        EXPECT_TRUE(AdOverlay::Get().Current()->CloseShown()) << "a rewarded video may be closed at once";
        // 1.1 s passes the 1.0 s countdown and earns the reward; a single frame does not, and the
        // same events then come without "reward".
        if (watchToTheEnd)
            t.StepSeconds(1.1f);
        else
            t.Step(1);
        ASSERT_TRUE(AdOverlay::Get().PressClose());
        t.Step(1);
        if (watchToTheEnd)
            EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
        else
            EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "hidden"}));
    }
}

TEST_F(AdNetworksTest, LoadsFailBeforeStartAndShowsFailWhenNothingIsReady) {
    AdsSettings::Set(settings);
    TestEngine t;
    MediationAds& sdk = MediationAds::Get();
    std::vector<std::string> errors;
    sdk.Interstitial.OnAdLoadFailedEvent.Add(
        [&](const std::string&, const AdError& e) { errors.push_back(e.message); });
    sdk.Interstitial.OnAdDisplayFailedEvent.Add(
        [&](const std::string&, const AdError& e, const AdInfo&) { errors.push_back(e.message); });
    // No InitializeSdk comes before this load, so it fails through its callback and leaves nothing
    // to show; the show then fails with a message of its own.
    sdk.LoadInterstitial("unit");
    t.StepSeconds(0.2f);
    sdk.ShowInterstitial("unit");
    t.Step(1);
    EXPECT_EQ(errors, (std::vector<std::string>{"SDK not initialised", "ad is not ready"}));
    EXPECT_FALSE(AdOverlay::Get().IsPresenting());
}

TEST_F(AdNetworksTest, PlaceholdersSitInTheirPlacesAndTheCloseButtonTakesAPress) {
    AdsSettings::Set(settings);
    TestEngine t;
    DirectAds& direct = DirectAds::Get();
    direct.Initialize({});
    t.StepSeconds(0.2f);
    auto banner = direct.CreateBannerView("banner", AdPosition::BottomCenter);
    banner->LoadAd({});
    banner->Show();
    // Filled by the load callback during the steps below. It stays null if the load fails, which
    // the ASSERT catches before the ad is used.
    std::shared_ptr<FullScreenAd> ad;
    direct.LoadInterstitial("inter", {},
                            [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
    t.StepSeconds(0.2f);
    ASSERT_TRUE(ad && banner->IsVisible());
    const auto& view = AdOverlay::Get().Views().front();
    // Rectangles in the overlay count y downwards, so a banner at the bottom ends exactly at
    // ReferenceHeight.
    EXPECT_EQ(view.rect.yMax(), AdOverlay::ReferenceHeight);
    EXPECT_EQ(view.rect.width, AdOverlay::ReferenceWidth);

    int closed = 0;
    ad->OnAdFullScreenContentClosed.Add([&] { ++closed; });
    ad->Show();
    // Presses come in screen pixels, y up; without an output the screen is the reference one.
    const Vector2 centre = AdOverlay::CloseButtonRect().center();
    // The button is measured from the top and a press from the bottom: a centre 100 below the top
    // is pressed at ReferenceHeight - 100.
    const Vector2 closeButton{centre.x, AdOverlay::ReferenceHeight - centre.y};
    EXPECT_TRUE(AdOverlay::Get().Press(closeButton)) << "the placeholder takes every press";
    EXPECT_TRUE(AdOverlay::Get().IsPresenting()) << "no close button during the countdown";
    t.StepSeconds(1.1f);
    EXPECT_TRUE(AdOverlay::Get().Press(closeButton));
    t.Step(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
}

TEST_F(AdNetworksTest, ConsentFormIsShownOnlyWhenRequired) {
    for (bool required : {false, true}) {
        settings.consent.formRequired = required;
        // The form closes without a press here, so the answer comes by time alone.
        settings.autoClose = AutoClose::Always;
        AdsSettings::Set(settings);
        TestEngine t;
        ConsentService& consent = ConsentService::Get();
        int answers = 0;
        consent.Update({}, [&](std::optional<FormError> e) {
            EXPECT_FALSE(e);
            consent.LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e2) {
                EXPECT_FALSE(e2);
                ++answers;
            });
        });
        // After 0.5 s a required form is up, and 1.5 s more let it close and the inner callback
        // answer. When none is required, the same callback answers with nothing shown.
        t.StepSeconds(0.5f);
        EXPECT_EQ(AdOverlay::Get().IsPresenting(), required);
        t.StepSeconds(1.5f);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(consent.FormsShown(), required ? 1 : 0);
        EXPECT_TRUE(consent.CanRequestAds());
    }
}

TEST_F(AdNetworksTest, ConsentUpdateCanFail) {
    settings.consent.updateError = "network unavailable";
    AdsSettings::Set(settings);
    TestEngine t;
    std::optional<FormError> error;
    // Failure comes through the same callback as success; an empty optional means there was no
    // error.
    ConsentService::Get().Update({}, [&](std::optional<FormError> e) { error = e; });
    t.StepSeconds(0.5f);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "network unavailable");
}

}  // namespace
}  // namespace tw::test
