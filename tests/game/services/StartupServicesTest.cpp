/*
 * Checks what the launch services leave behind: the notification scheduled for the next day, the
 * report of a launch from a notification, and the remote values copied into the key-value store.
 * The tests build the facade, add the service's component under test, step the engine past the
 * configured latencies and then read the notification record, the event table or the store. Much
 * depends on when analytics becomes usable, so the order of building, adding and stepping is part
 * of each scenario. The settings parser is checked by itself, without an engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/services/LocalNotifications.h"
#include "engine/services/RemoteConfig.h"
#include "game/services/FireBaseRemoteConfig.h"
#include "game/services/NotificationController.h"
#include "tests/game/services/ServicesFixture.h"

namespace tw {
namespace {

using test::ServicesTest;

// ---------------------------------------------------------------------------------------------
// Local notifications

class NotificationsTest : public ServicesTest {
protected:
    void TearDown() override {
        // The launching notification is static, so a later test would otherwise seem to be opened
        // from it.
        LocalNotifications::SetLaunchingNotification(std::nullopt);
        ServicesTest::TearDown();
    }
    NotificationController* AddController() {
        return GameObject::Create("Notifications")->AddComponent<NotificationController>();
    }
};

TEST_F(NotificationsTest, EachWeekdaySchedulesItsTextForTheNextDay) {
    struct Case {
        DateTime launch;
        const char* channel;
        const char* title;
        const char* text;
        DateTime fires;  // the hour counts twice
    };
    // The fire time is midnight of the next day plus the launch time, with its hours added once
    // more. A launch on 5 March at 20:00 gives 6 March 00:00 plus 40 hours, which is 7 March
    // 16:00. The minutes count once: 00:30 stays 00:30.
    const Case cases[] = {
        {{2025, 3, 3, 10, 0, 0}, "Tuesday", "⏰ It's time to relax 😍", "💝 More challenge are available just for you! 😘",
         {2025, 3, 4, 20, 0, 0}},
        {{2025, 3, 4, 0, 30, 0}, "Wednesday", "😚 Snail need help! 💗",
         "\xEF\xB8\x8F🎉 Surely you have a grateful time with Mossbrook. 🔥", {2025, 3, 5, 0, 30, 0}},
        {{2025, 3, 5, 20, 0, 0}, "Thursday", "🤘 Help snail overcome more challenge today 🤗",
         "💥 Come on! enjoy adventure puzzle right away! 💫 ", {2025, 3, 7, 16, 0, 0}},
        {{2025, 3, 8, 9, 0, 0}, "Sunday", "⚡ Light up your day with Mossbrook.",
         "Time to relax and become a Vorire Zirovu! 😚", {2025, 3, 9, 18, 0, 0}},
        {{2025, 3, 9, 23, 0, 0}, "Monday", "🌸 You'll never be bored. 💖",
         "😝 Many new Mossbrook challenge are waiting for you to explore. 🙌", {2025, 3, 11, 22, 0, 0}},
    };
    // One engine and one notification record serve all the cases, so the record grows by one entry
    // with each simulated launch.
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Clock::SetNow(c.launch);
        NotificationController* controller = AddController();
        Frames(1);
        // The newest entry is last. The reference stays good for this case because nothing more is
        // scheduled before the loop comes round.
        const ScheduledNotification& n = LocalNotifications::Get().Record().notifications.back();
        EXPECT_EQ(n.channel, c.channel);
        EXPECT_EQ(n.notification.title, c.title);
        EXPECT_EQ(n.notification.text, c.text);
        EXPECT_EQ(n.notification.fireTime, c.fires);
        EXPECT_EQ(LocalNotifications::Get().CheckScheduledNotificationStatus(n.id), NotificationStatus::Scheduled);
        Object::Destroy(controller->gameObject());
        // The old controller must be gone before the next one is added, since a second live
        // controller does nothing and the next launch would schedule no notification.
        Frames(1);
    }
    // Nothing is cancelled at launch: one notification per launch, one channel per weekday.
    EXPECT_EQ(LocalNotifications::Get().Record().notifications.size(), std::size(cases));
    // The first case launches on a Monday and schedules for Tuesday, so that channel was
    // registered first.
    const NotificationChannel& tuesday = LocalNotifications::Get().Record().channels.front();
    EXPECT_EQ(tuesday.name, "Tuesday Channel");
    EXPECT_EQ(tuesday.description, "Generic notifications");
    EXPECT_EQ(tuesday.importance, NotificationImportance::High);
}

TEST_F(NotificationsTest, ALaunchFromANotificationIsReportedOnceAnalyticsIsUsable) {
    LocalNotifications::SetLaunchingNotification(NotificationIntent{7, "Friday", {}});
    // The half second that Start() waits covers the 0.1 s analytics latency, so the controller
    // finds analytics ready when it starts.
    Start();  // analytics usable
    AddController();
    AddController();  // a copy in a scene entered again does nothing
    Frames(2);
    auto events = Events("analytics", "Open_From_Notification");
    // Two controllers were added, yet there is one event and one scheduled notification: the
    // second neither reports nor schedules.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params[0], EventParam("chanel", "Friday"));
    EXPECT_EQ(events[0].params[1].name, "time");
    EXPECT_EQ(LocalNotifications::Get().Record().notifications.size(), 1u);
}

TEST_F(NotificationsTest, ALaunchBeforeAnalyticsIsUsableDropsTheEvent) {
    LocalNotifications::SetLaunchingNotification(NotificationIntent{7, "Friday", {}});
    // Build() does not wait, so the controller starts on the very next frame, before the 0.1 s
    // analytics latency has passed.
    Build();
    AddController();
    Frames(1);
    // Analytics has time to come up here, which shows that the event is dropped and not kept back
    // to be sent later.
    Seconds(1);
    EXPECT_EQ(Count("analytics", "Open_From_Notification"), 0);
}

TEST_F(NotificationsTest, TheScheduleIsKeptInTheDataFolderAndADamagedRecordIsSetAside) {
    const auto dir = std::filesystem::temp_directory_path() / ("tapwalk-notes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The store has to be open on the folder before the controller schedules, because the record
    // is written beside the store's data. The process id in the name keeps parallel test runs
    // apart.
    ASSERT_TRUE(store.Open(dir));
    Build();
    AddController();
    Frames(1);
    std::string error;
    auto record = NotificationRecord::ReadFile(dir / LocalNotifications::FileName, error);
    ASSERT_TRUE(record) << error;
    ASSERT_EQ(record->notifications.size(), 1u);
    EXPECT_EQ(record->notifications[0].channel, "Sunday");  // launched on Saturday 1 March 2025
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before ReadFile opens it. The id is a string here, which makes the record
    // unreadable.
    std::ofstream(dir / LocalNotifications::FileName) << "{\"notifications\": [{\"id\": \"x\"}]}";
    EXPECT_FALSE(NotificationRecord::ReadFile(dir / LocalNotifications::FileName, error));
    EXPECT_NE(error.find(LocalNotifications::FileName), std::string::npos);
    // The store lets go of the folder before the folder is deleted.
    store.Close();
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------------------------
// Remote configuration

class RemoteConfigTest : public ServicesTest {
protected:
    RemoteConfigBehaviour remote;
    FireBaseRemoteConfig* config = nullptr;

    void SetUp() override {
        ServicesTest::SetUp();
        // A fetch followed by activation takes 0.2 + 0.1 = 0.3 s, which fits in the waits of 0.5 s
        // and 1 s used below.
        remote.latency = 0.2f;
        remote.activateLatency = 0.1f;
    }
    void TearDown() override {
        RemoteConfigBehaviour::Reset();
        ServicesTest::TearDown();
    }
    // The facade with its remote configuration, started once analytics is usable.
    void StartWith(const RemoteConfigBehaviour& behaviour) {
        // The behaviour is shared state, so it is set before the facade exists and any fetch can
        // begin.
        RemoteConfigBehaviour::Set(behaviour);
        Build();
        config = GameObject::Create("Remote", api->gameObject()->transform())->AddComponent<FireBaseRemoteConfig>();
        // The facade reaches remote configuration through this field, so it is filled in before
        // time advances and analytics comes up.
        api->FireBaseRemoteConfig = config;
        admob->InitAdMob();
        max->InitMax();
        Seconds(1.0f);
    }
};

TEST_F(RemoteConfigTest, FetchedValuesReachTheStoreOnceActivated) {
    // The server's values are all text, and the copy into the store turns them into numbers:
    // "false" becomes 0. Two keys read below, open_ad_capping_time and mrec_ad_id, are left out on
    // purpose so that their in-app defaults show.
    remote.values = {{"inter_ad_capping_time", "42"}, {"banner_ad_on_off", "false"},
                     {"show_rate_off_country", "true"}, {"level_show_rate", "99999999999"}};
    StartWith(remote);
    EXPECT_EQ(store.GetInt("inter_ad_capping_time"), 42);  // no second copy was needed
    EXPECT_EQ(store.GetInt("banner_ad_on_off"), 0);
    EXPECT_EQ(store.GetInt("show_rate_off_country"), 0);  // stored inverted
    EXPECT_EQ(store.GetInt("level_show_rate"), INT32_MAX);  // past 32 bits: the nearest end
    EXPECT_EQ(store.GetInt("open_ad_capping_time"), 30);   // not on the server: the in-app default
    EXPECT_EQ(store.GetString("mrec_ad_id"), max->MRecAdUnitId);
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
}

TEST_F(RemoteConfigTest, AFailedFetchLeavesTheDefaultsOrTheLastGoodCopy) {
    // Before the first copy every key is absent and readers use their own defaults.
    remote.fetch = "error";
    RemoteConfigBehaviour::Set(remote);
    Build();
    config = GameObject::Create("Remote")->AddComponent<FireBaseRemoteConfig>();
    config->RefreshProperties();  // analytics not usable yet: nothing
    EXPECT_FALSE(store.HasKey("inter_ad_capping_time"));
    api->FireBaseRemoteConfig = config;
    // With the field now set, analytics coming up during this second starts the fetch. It fails,
    // and a failed fetch copies nothing, so the key is still absent afterwards.
    Seconds(1.0f);
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    EXPECT_FALSE(store.HasKey("inter_ad_capping_time"));
    config->RefreshProperties();  // the loading scene's copy: the in-app defaults
    for (auto [key, value] : {std::pair{"inter_ad_capping_time", 15}, {"open_ad_capping_time", 30},
                              {"level_show_rate", 1}, {"open_ad_on_off", 1}, {"mrec_ad_on_off", 1},
                              {"show_rate_off_country", 1}, {"banner_collapsible_refresh_time", 30}})
        EXPECT_EQ(store.GetInt(key, -1), value) << key;

    // A good fetch, then a failed one: the good values stay, in the store and in the service.
    remote.fetch = "success";
    remote.values = {{"inter_ad_capping_time", "25"}};
    RemoteConfigBehaviour::Set(remote);
    // Fetching again needs no new facade: success activates the values and copies them to the
    // store without a call to RefreshProperties().
    config->FetchDataAsync();
    Seconds(0.5f);
    EXPECT_EQ(store.GetInt("inter_ad_capping_time"), 25);
    remote.fetch = "throttled";
    RemoteConfigBehaviour::Set(remote);
    config->FetchDataAsync();
    Seconds(0.5f);
    EXPECT_TRUE(log.Contains("Fetch throttled until "));
    // This copies from the service once more. Had the throttled fetch dropped the activated value,
    // the in-app default 15 would replace 25 here.
    config->RefreshProperties();
    EXPECT_EQ(store.GetInt("inter_ad_capping_time"), 25);
}

TEST_F(RemoteConfigTest, ActivatedValuesOutliveTheLaunch) {
    const auto dir = std::filesystem::temp_directory_path() / ("tapwalk-remote-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(store.Open(dir));
    remote.values = {{"mrec_ad_on_off", "false"}};
    StartWith(remote);
    EXPECT_EQ(store.GetInt("mrec_ad_on_off"), 1 - 1);
    RemoteConfig nextLaunch;  // reads what the device kept
    // The default is the opposite of the fetched value, so a false read below can come only from
    // what was kept, not from this default.
    nextLaunch.SetDefaults({{"mrec_ad_on_off", "true"}});
    EXPECT_EQ(nextLaunch.GetValue("mrec_ad_on_off").source, ValueSource::RemoteValue);
    EXPECT_FALSE(nextLaunch.GetValue("mrec_ad_on_off").BooleanValue());
    store.Close();
    std::filesystem::remove_all(dir);
}

TEST(RemoteConfigSettingsTest, ABadSettingsFileNamesTheKey) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each expected text is the file name, the path of the key and the start of the reason. It is
    // searched for within the message, so the wording after it may change.
    const Case cases[] = {
        {R"({"fetch": "sometimes"})", "remote.json: fetch: expected one of success"},
        {R"({"values": {"level_show_rate": [1]}})", "remote.json: values.level_show_rate: expected true/false"},
        {R"({"latency": -1})", "remote.json: latency"},
        {R"({"colour": 1})", "remote.json: colour: unknown key"},
    };
    for (const Case& c : cases) {
        RemoteConfigBehaviour out;
        std::string error;
        EXPECT_FALSE(RemoteConfigBehaviour::Parse(c.json, "remote.json", out, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    RemoteConfigBehaviour out;
    std::string error;
    // Numbers, booleans and strings are all accepted and kept as text, as a server would deliver
    // them; a list is refused, as the second case above shows.
    ASSERT_TRUE(RemoteConfigBehaviour::Parse(R"({"values": {"a": 3, "b": true, "c": "x"}})", "remote.json", out, error));
    EXPECT_EQ(out.values.at("a"), "3");
    EXPECT_EQ(out.values.at("b"), "true");
    EXPECT_EQ(out.values.at("c"), "x");
}

}  // namespace
}  // namespace tw
