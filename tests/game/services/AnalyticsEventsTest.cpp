/*
 * Checks what the game reports to its two event sinks, analytics and attribution, over a whole
 * session and when loads fail, analytics is unavailable or keys are missing. PlaySession() raises
 * the events through api and the level reporter, and the tests then read them back from the
 * recorded event table by sink and name. Settings and keys have to be changed before Start(),
 * which brings the services up with them. The log lines are searched as well, so that no key value
 * turns up in them.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "game/services/LogEventTolvan.h"
#include "tests/game/services/ServicesFixture.h"

namespace tw::test {
namespace {

// One session that sends every event of the game once: start-up, a full-screen ad, a rewarded video,
// a level started, won and lost, a notification opened.
class AnalyticsEventsTest : public ServicesTest {
protected:
    // Needs a finished Start(), since it uses api and the level reporter's instance. A failed
    // ASSERT in here leaves only this helper, and the calling test carries on with its own checks.
    void PlaySession() {
        int continued = 0, rewards = 0;
        api->ShowFull([&] { ++continued; });
        // Gives the full-screen ad time to close and run its continuation before the video is
        // requested; the same wait after the video lets the reward arrive.
        Seconds(1.5f);
        api->ShowVideo([&] { ++rewards; });
        Seconds(1.5f);
        ASSERT_EQ(continued, 1);
        ASSERT_EQ(rewards, 1);
        LogEventTolvan* lv = LogEventTolvan::instance;
        ASSERT_NE(lv, nullptr);
        lv->LogEvent_LevelStart(1, 0);
        lv->LogEvent_LevelPassed(1, 0.0f);
        lv->LogEvent_LevelFailed(12, 0);
        lv->LogEvent_checkpoint(5);
        // Checkpoint 21 is expected to send nothing: the table of expected events holds only
        // checkpoint_5, and a name outside it fails the test.
        lv->LogEvent_checkpoint(21);
        lv->LogEvent_earn_virtual_currency(50, "win");
        api->LogEventOpenFromNotification("daily");
    }
};

TEST_F(AnalyticsEventsTest, EachEventIsSentOnceWithItsParameters) {
    Start();
    PlaySession();
    // Keyed by event name, with the parameters in the order they are sent. Level values are
    // expected as text, and the notification time is fixed because this test does not move the
    // wall clock.
    const std::map<std::string, std::vector<EventParam>> expected = {
        {Analytics::EventLogin, {}},
        {"open_app", {}},
        {"af_inters_call_show", {}},
        {"af_inters_passed_capping_time", {}},
        {"af_inters_available", {}},
        {"af_inters_displayed", {}},
        {"af_rewarded_call_show", {}},
        {"af_rewarded_available", {}},
        {"af_rewarded_displayed", {}},
        {"af_rewarded_completed", {}},
        {"LevelStart", {{"level", "1"}, {"current_gold", "0"}}},
        {"LevelPassed", {{"level", "1"}, {"timeplayed", "0"}}},
        {"LevelFailed", {{"level", "12"}, {"failcount", "0"}}},
        {"checkpoint_5", {}},
        {"earn_virtual_currency", {{"virtual_currency_name", "coin"}, {"value", "50"}, {"source", "win"}}},
        {"Open_From_Notification", {{"chanel", "daily"}, {"time", "03/01/2025 10:00:00"}}},
    };
    std::map<std::string, int> seen;
    for (const RecordedEvent& e : Events("analytics")) {
        ++seen[e.name];
        // Impressions carry revenue and differ per ad, so they are left out of the table and
        // checked separately below.
        if (e.name == "ad_impression") continue;
        auto it = expected.find(e.name);
        ASSERT_NE(it, expected.end()) << "unexpected event " << e.name;
        EXPECT_EQ(e.params, it->second) << e.name;
    }
    // Indexing the map creates a zero for a name that was not seen, so a missing event fails here
    // just as a doubled one does.
    for (auto& [name, params] : expected) EXPECT_EQ(seen[name], 1) << name;
    EXPECT_EQ(seen["ad_impression"], 2);

    // The full-screen ad's revenue, with the unit by its settings name.
    auto impressions = Events("analytics", "ad_impression");
    // The first impression belongs to the interstitial, because PlaySession() shows it before the
    // rewarded video.
    const auto& inter = impressions[0].params;
    ASSERT_EQ(inter.size(), 6u);
    EXPECT_EQ(inter[0], (EventParam{"ad_platform", "AppLovin"}));
    EXPECT_EQ(inter[1].name, "ad_source");
    EXPECT_EQ(inter[2], (EventParam{"ad_unit_name", "interstitial"}));
    EXPECT_EQ(inter[3], (EventParam{"ad_format", "INTER"}));
    EXPECT_EQ(inter[4].name, "value");
    EXPECT_NEAR(std::get<double>(inter[4].value), 0.0042, 1e-7);
    EXPECT_EQ(inter[5], (EventParam{"currency", "USD"}));

    // Every funnel event reaches attribution once, without values.
    for (auto& [name, params] : expected) {
        // rfind with position 0 can match only at the very start, so this skips names without the
        // "af_" prefix.
        if (name.rfind("af_", 0) != 0) continue;
        auto copies = Events("attribution", name);
        ASSERT_EQ(copies.size(), 1u) << name;
        EXPECT_TRUE(copies[0].params.empty());
    }
    // One revenue event for each of the two ads shown.
    EXPECT_EQ(Count("attribution", Attribution::AdRevenueEvent), 2);
}

TEST_F(AnalyticsEventsTest, LoadFailuresAreReported) {
    settings.mediation.Of(AdKind::Interstitial).fillRate = 0;
    settings.mediation.Of(AdKind::Rewarded).fillRate = 0;
    settings.mediation.Of(AdKind::Rewarded).failures = {{204, "No fill"}};
    Start();
    // Exactly one, because the first retry is due two seconds after the failure and Start() is
    // over by then.
    EXPECT_EQ(Count("analytics", "af_inters_load_fail"), 1);
    auto failed = Events("analytics", "af_rewarded_load_fail");
    ASSERT_EQ(failed.size(), 1u);
    // Analytics receives the error text as a parameter, while attribution gets the bare event
    // name.
    EXPECT_EQ(failed[0].params, (std::vector<EventParam>{{"RewardFail_Error", "No fill"}}));
    EXPECT_TRUE(Events("attribution", "af_rewarded_load_fail")[0].params.empty());
}

TEST_F(AnalyticsEventsTest, NothingButRevenueIsSentWhileAnalyticsIsUnavailable) {
    settings.analytics.available = false;
    Start();
    PlaySession();
    // Impressions are the only events allowed through; the level, login and funnel events must all
    // be missing from analytics.
    for (const RecordedEvent& e : Events("analytics")) EXPECT_EQ(e.name, "ad_impression");
    EXPECT_EQ(Count("analytics", "ad_impression"), 2);
    EXPECT_EQ(Count("attribution", "af_inters_call_show"), 1) << "attribution does not wait for analytics";
    EXPECT_EQ(Count("attribution", "af_rewarded_completed"), 1);
}

TEST_F(AnalyticsEventsTest, NoKeyOrUnitIdentifierReachesTheLogOrTheTable) {
    settings.direct.Of(AdKind::CollapsibleBanner).fillRate = 0;  // the banner error line is logged too
    Start();
    // Banner and medium rectangle are requested on top of the session so that their log lines and
    // events are searched too.
    api->ShowBannerAdMob();
    api->ShowMRecAds();
    PlaySession();
    Seconds(1.0f);
    const ServiceKeys keys = TestKeys();
    // Without this check an empty log would let the loop below pass without testing a line; the
    // count of events further down has the same purpose.
    ASSERT_FALSE(log.Lines().empty());
    for (const LogLine& line : log.Lines()) EXPECT_FALSE(keys.ContainsSecret(line.text)) << line.text;
    const auto all = Events();
    ASSERT_GT(all.size(), 20u);
    for (const RecordedEvent& e : all) {
        EXPECT_FALSE(keys.ContainsSecret(e.name));
        for (auto& p : e.params) {
            EXPECT_FALSE(keys.ContainsSecret(p.name));
            // get_if returns null for a number, so only text values are searched for keys.
            if (auto* s = std::get_if<std::string>(&p.value)) EXPECT_FALSE(keys.ContainsSecret(*s)) << e.name;
        }
    }
}

TEST_F(AnalyticsEventsTest, MissingKeysKeepTheSdksOffWithoutNamingAnyValue) {
    ServiceKeys k = TestKeys();
    k.mediationSdkKey.clear();
    k.attributionDevKey.clear();
    // The emptied keys must be set before Start(), because the SDKs are initialised from them
    // there.
    ServiceKeys::Set(k);
    Start();
    EXPECT_FALSE(max->InitAdsComplete);
    EXPECT_TRUE(log.Contains("Mediation ads: the SDK key is not set"));
    EXPECT_TRUE(log.Contains("Attribution: the developer key is not set"));
    int continued = 0;
    // No frame is stepped before the check, so the continuation has to run inside the call itself.
    api->ShowFull([&] { ++continued; });
    EXPECT_EQ(continued, 1) << "no ad: the game goes on";
}

}  // namespace
}  // namespace tw::test
