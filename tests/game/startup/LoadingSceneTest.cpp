/*
 * Runs the game's real loading scene from launch to the main scene and checks the path it takes:
 * consent, status texts, age gate, end ads and the counters it stores. A test prepares the store
 * and the settings, calls Reset() for a new launch, then Open(), and steps frames until a
 * condition holds. The store survives Reset(), and so carries a player's history from one launch
 * to the next; the engine, save data, random seed and clock do not. Timing is measured in engine
 * time, so the results do not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Replay.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/ConsentService.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/EventTable.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/startup/ChooseYear.h"
#include "game/startup/LoadingScence.h"
#include "game/startup/UMPManager.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"
#include "engine/core/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/GamePopup.h"
#include "tests/support/TestEngine.h"
#include "tests/game/services/ServicesFixture.h"

namespace tw {
namespace {

// The game's own loading scene on fast, certain services (FastSettings), a memory-only save and a
// clock that follows the frames from Monday 5 January 2026, 10:00. Reset() starts a new launch.
class LoadingSceneTest : public ::testing::Test {
protected:
    AdsSettings ads = test::FastSettings();
    RemoteConfigBehaviour remote;
    KeyValueStore store_;
    std::array<std::string, 32> savedLayers_;
    // Optional so that the engine can be destroyed and built again within one test, which is how a
    // new launch is made.
    std::optional<test::TestEngine> t_;

    void SetUp() override {
        // Layer names are shared by the whole process. They are saved before LoadNames replaces
        // them and put back in TearDown, so other tests see the names they had.
        for (int i = 0; i < 32; ++i) savedLayers_[i] = Layers::LayerToName(i);
        std::string error;
        ASSERT_TRUE(Layers::LoadNames(error)) << error;
        KeyValueStore::SetCurrent(&store_);
        Log::SetQuiet(true);
        ServiceKeys::Set(test::TestKeys());
        remote.latency = 0.1f;
        // Comes last because it builds the engine, which should find the store, keys and layer
        // names in place.
        Reset();
    }
    void TearDown() override {
        // The engine goes first, while the store, keys and settings it ran on are still set.
        t_.reset();
        GamePopup::currentPopups.clear();
        KeyValueStore::SetCurrent(nullptr);
        for (int i = 0; i < 32; ++i) Layers::SetName(i, savedLayers_[i]);
        AdsSettings::Reset();
        ServiceKeys::Reset();
        RemoteConfigBehaviour::Reset();
        Clock::UseRealTime();
        Log::SetQuiet(false);
    }
    void Reset(DateTime clock = {2026, 1, 5, 10, 0, 0}) {
        // The old engine is destroyed before the static popup list and save data are cleared, and
        // the clock and seed are set before the new one is built. The key-value store is left
        // alone: a test that wants a fresh install calls DeleteAll() itself.
        t_.reset();
        GamePopup::currentPopups.clear();
        SaveLoadData::Data = SaveLoadData();
        Random::InitState(1);
        Clock::FollowFrames(clock);
        t_.emplace(TAPWALK_DEFAULT_CONTENT_DIR);
    }
    void Open(bool showGate = true) {
        // The settings are published here and not in SetUp, so a test may change `ads` and
        // `remote` up to this call. Changes made after it have no effect until the next Open().
        AdsSettings::Set(ads);
        RemoteConfigBehaviour::Set(remote);
        ASSERT_TRUE(SceneManager::LoadSceneNow("LoadingGame"));
        loading = GameObject::Find("Loading")->GetComponent<LoadingScence>();
        // The scene is loaded but no frame has been stepped since, so the flag is in place before
        // the loading sequence gets to the gate. Both pointers belong to this load, so Open() must
        // be called again after a Reset().
        loading->ShowPanelYearOld = showGate;
        gate = loading->PanelChooseYear.Get();
    }
    std::string Scene() const { return SceneManager::GetActiveScene()->name(); }
    float Seconds() const { return static_cast<float>(Time::unscaledTimeAsDouble); }
    // Steps until `done` or `limit` seconds; the time it took.
    template <class F>
    float RunUntil(F done, float limit = 60) {
        // Reaching the limit is not reported as a failure, so callers check the state or the
        // returned time afterwards.
        const float start = Seconds();
        while (!done() && Seconds() - start < limit) t_->Step(1);
        return Seconds() - start;
    }
    float UntilMain() {
        return RunUntil([&] { return Scene() == "Main"; });
    }
    int Impressions(const std::string& format) {
        // Events still waiting to be written would be missed by Read().
        EventTable::Get().Flush();
        int n = 0;
        for (const RecordedEvent& e : EventTable::Get().Read("analytics", "ad_impression"))
            for (const EventParam& p : e.params)
                n += p.name == "ad_format" && p.value == EventParam::Value(format);
        return n;
    }

    LoadingScence* loading = nullptr;
    GameObject* gate = nullptr;
};

TEST_F(LoadingSceneTest, EachPathOpensTheMainSceneOnlyAfterItsEndAd) {
    struct Case {
        const char* name;
        bool firstStart, showGate;
        bool adsFill, interstitialSwitchedOff;
        int interstitials, appOpens;
        float minSeconds, maxSeconds;  // from the scene's start to the main scene
    };
    // The bounds follow from adding up the waits. A later start with both ads takes 4 + 1 + 3 +
    // 1.3 = 9.3 s, and without the interstitial 4 + 3 + 1.3 = 8.3 s. Confirming the gate adds 3 s
    // of thanks, giving 12.3 s. With no gate on a later start only 4 + 1.3 = 5.3 s remain.
    const Case cases[] = {
        // Four 1 s status texts, the interstitial (1 s), 3 s of caption 3, the app-open ad (1.3 s).
        {"later start, ads shown", false, true, true, false, 1, 1, 9.0f, 10.5f},
        {"later start, no fill", false, true, false, false, 0, 0, 4.0f, 5.0f},
        {"later start, interstitial switched off", false, true, true, true, 0, 1, 8.3f, 9.7f},
        // Confirmed at once: 4 s, then 3 s of thanks before the end ad.
        {"first start, gate confirmed", true, true, true, false, 1, 1, 12.0f, 13.6f},
        {"first start, no gate", true, false, true, false, 0, 0, 4.0f, 5.0f},
        {"later start, no gate", false, false, true, false, 0, 1, 5.0f, 6.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.DeleteAll();
        // A later start is made by these two keys alone: the year already confirmed and one
        // earlier opening counted, so the count ends at 2.
        if (!c.firstStart) {
            store_.SetInt(LoadingScence::kConfirmYearKey, 1);
            store_.SetInt(LoadingScence::kCountOpenKey, 1);
        }
        // The fixture's settings carry over from case to case, so the fill rate is written in both
        // directions each time, and the remote values are emptied below for the same reason.
        for (auto* kind : {&ads.direct.Of(AdKind::Interstitial), &ads.direct.Of(AdKind::AppOpen)})
            kind->fillRate = c.adsFill ? 1.0f : 0.0f;
        remote.values = {};
        if (c.interstitialSwitchedOff) remote.values["inter_ad_on_off"] = "false";
        Reset();
        const float start = Seconds();
        Open(c.showGate);
        if (c.firstStart && c.showGate) {
            RunUntil([&] { return gate->activeSelf(); }, 10);
            EXPECT_NEAR(Seconds() - start, 4.2f, 0.4f);  // consent, then four status texts
            EXPECT_EQ(Scene(), "LoadingGame");
            gate->GetComponent<ChooseYear>()->Confirm();
            EXPECT_EQ(loading->TxtInitData->text, LoadingScence::kThanksText);
        }
        UntilMain();
        const float took = Seconds() - start;
        EXPECT_EQ(Scene(), "Main");
        EXPECT_GE(took, c.minSeconds);
        EXPECT_LE(took, c.maxSeconds);
        EXPECT_EQ(Impressions("Interstitial"), c.interstitials);
        EXPECT_EQ(Impressions("Open_App"), c.appOpens);
        EXPECT_EQ(store_.GetInt(LoadingScence::kCountOpenKey), c.firstStart ? 1 : 2);
        // The condition groups as (showGate or not firstStart). Only a first start without the
        // gate leaves the key unset, which reads as 0.
        EXPECT_EQ(store_.GetInt(LoadingScence::kConfirmYearKey), c.showGate || !c.firstStart ? 1 : 0);
    }
}

TEST_F(LoadingSceneTest, TheAgeGateClosesByItselfAndAnArrowRestartsItsCountdown) {
    Open();
    RunUntil([&] { return gate->activeSelf(); }, 10);
    // The gate has just been activated, and its first heading is set only once its component has
    // started.
    t_->Step(1);  // the gate starts
    ChooseYear* chooser = gate->GetComponent<ChooseYear>();
    Text* head = chooser->TxtHead.Get();
    EXPECT_EQ(head->text, "Thanks for choosing our game!");
    EXPECT_FALSE(chooser->BtnConfirm->activeSelf());
    // Untouched: 1 + 4 s of headings, 5 s of rounds, 3 s, then the 9 s countdown.
    RunUntil([&] { return head->text == "Auto close and show later in 4"; }, 30);
    chooser->AddYear(-1);
    EXPECT_EQ(head->text, "Choosing your birth year!");
    EXPECT_TRUE(chooser->BtnConfirm->activeSelf());
    // The arrow was pressed with 4 s left on the countdown. A full 9 s now shows that the
    // countdown began again and did not merely go on.
    const float left = RunUntil([&] { return !gate->activeSelf(); }, 30);
    EXPECT_NEAR(left, 9.0f, 0.2f);
    EXPECT_EQ(loading->TxtInitData->text, LoadingScence::kThanksText);
    EXPECT_EQ(store_.GetInt(ChooseYear::kYearKey), ChooseYear::kDefaultYear - 1);
    EXPECT_EQ(Scene(), "LoadingGame");
    UntilMain();
    EXPECT_EQ(Scene(), "Main");
}

TEST_F(LoadingSceneTest, TheAgeGatesVeilCoversTheWholeScreenBesideTheMediumRectangle) {
    Open();
    // The gate can be open before its ad has filled. The top inset becomes positive only when the
    // ad takes its room, and the veil is worth measuring only then.
    RunUntil([&] { return gate->activeSelf() && SafeArea::Current().top > 0; }, 15);
    ASSERT_GT(SafeArea::Current().top, 0) << "the gate shows its medium rectangle";
    // The layout gets two frames to follow the new safe area before the rectangles are read.
    t_->Step(2);
    const Vector2 screen = CanvasSystem::screenSize();
    const Rect veil = gate->transform()->Find("Dim")->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(veil.x, 0, 1);
    EXPECT_NEAR(veil.y, 0, 1);
    EXPECT_NEAR(veil.width, screen.x, 1);
    EXPECT_NEAR(veil.height, screen.y, 1);
    // The picker itself stays inside the safe area, below the ad.
    const Rect panel = gate->transform()->Find("Panel")->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    // The ad lies above the panel, so the upper edge is the one that could run under it; one pixel
    // is allowed for rounding.
    EXPECT_LE(panel.yMax(), SafeArea::In(screen).yMax() + 1);
}

TEST_F(LoadingSceneTest, TheUntouchedGateLeadsOnAboutTwentyTwoSecondsAfterItAppeared) {
    Open();
    RunUntil([&] { return gate->activeSelf(); }, 10);
    // The gate's stages add up: 1 + 4 s of headings, 5 s of rounds, 3 s, and the 9 s countdown
    // make 22 s.
    EXPECT_NEAR(RunUntil([&] { return !gate->activeSelf(); }), 22.0f, 0.2f);
}

TEST_F(LoadingSceneTest, TheYearPickerStaysWithinItsRange) {
    struct Case {
        int stored;  // 0: nothing stored
        int steps, step;
        int expected;
    };
    // The range is 1920 to 2014, and the picker starts from 2005 when nothing is stored. From
    // 2012, five steps up give 2013 and 2014 and then stay there. A stored -40000 is first brought
    // up to 1920, so one step up gives 1921.
    const Case cases[] = {
        {0, 1, -1, 2004}, {2014, 1, 1, 2014}, {2012, 5, 1, 2014}, {1921, 3, -1, 1920}, {-40000, 1, 1, 1921},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store_.DeleteAll();
        if (c.stored) store_.SetInt(ChooseYear::kYearKey, c.stored);
        // The picker stands on a bare object with none of the gate's texts or buttons, so
        // ChooseYear has to work without them.
        GameObject* go = GameObject::Create("Gate");
        ChooseYear* chooser = go->AddComponent<ChooseYear>();
        // The stored year is read when the component starts, so a frame must pass before the
        // arrows are used.
        t_->Step(1);
        for (int i = 0; i < c.steps; ++i) chooser->AddYear(c.step);
        EXPECT_EQ(chooser->yearDefault, c.expected);
        // The arrows store the year as they change it; no confirmation is needed.
        EXPECT_EQ(store_.GetInt(ChooseYear::kYearKey), c.expected);
        Object::Destroy(go);
        t_->Step(1);
    }
}

TEST_F(LoadingSceneTest, TheConsentRequestReportsTheAgeTheGateRecorded) {
    struct Case {
        int year;  // 0: the gate recorded none
        bool underAge;
    };
    // The clock says 2026; the age of consent is 16.
    for (const Case& c : {Case{0, false}, Case{2005, false}, Case{2010, false}, Case{2011, true}, Case{2014, true}}) {
        SCOPED_TRACE(c.year);
        store_.DeleteAll();
        if (c.year) store_.SetInt(ChooseYear::kYearKey, c.year);
        Reset();
        Open();
        t_->Step(1);
        // The request is already made after one frame. Only the year is known, so the age is a
        // plain difference: 2026 - 2010 = 16 is not under age, while 2011 gives 15 and is.
        EXPECT_EQ(ConsentService::Get().LastRequest().TagForUnderAgeOfConsent, c.underAge);
    }
    // Confirming records the year shown, the default one included; "not now" records none.
    store_.DeleteAll();
    // Starts at 0 so that the 1 expected below can only come from Confirm().
    store_.SetInt(LoadingScence::kConfirmYearKey, 0);
    GameObject* go = GameObject::Create("Gate");
    ChooseYear* chooser = go->AddComponent<ChooseYear>();
    t_->Step(1);
    chooser->Confirm();
    EXPECT_EQ(store_.GetInt(ChooseYear::kYearKey), ChooseYear::kDefaultYear);
    EXPECT_EQ(store_.GetInt(LoadingScence::kConfirmYearKey), 1);
    // The same gate is shown again to give the other answer, with the year from Confirm() still
    // stored.
    go->SetActive(true);
    chooser->NoShare();
    // The key is removed and not set to some neutral year, so the next consent request counts as
    // having no recorded age.
    EXPECT_FALSE(store_.HasKey(ChooseYear::kYearKey));
}

TEST_F(LoadingSceneTest, ALoadingSceneEnteredAgainLeadsBackToTheMainScene) {
    store_.SetInt(LoadingScence::kConfirmYearKey, 1);
    Open();
    UntilMain();
    ASSERT_EQ(Scene(), "Main");
    UMPManager* consent = UMPManager::Instance;
    // Taken after the first pass, so the comparison at the end shows whether entering the scene
    // again asked for consent a second time.
    const int updates = static_cast<int>(EventTable::Get().Read(ConsentService::Source).size());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        UiManager::Instance->ShowPopup<PanelUpdating>();
        UiManager::Instance->GetPopup<PanelUpdating>()->ButtonHome();
        // The button asks for the loading scene, and the change needs frames to take effect.
        t_->Step(2);
        ASSERT_EQ(Scene(), "LoadingGame");
        EXPECT_LT(UntilMain(), 12.0f);
        EXPECT_EQ(Scene(), "Main");
        EXPECT_EQ(UMPManager::Instance, consent);  // consent is asked once per launch
    }
    EventTable::Get().Flush();
    EXPECT_EQ(static_cast<int>(EventTable::Get().Read(ConsentService::Source).size()), updates);
    // One opening from the first pass and one from each of the two rounds: the counter follows
    // entries into the loading scene, not launches of the program.
    EXPECT_EQ(store_.GetInt(LoadingScence::kCountOpenKey), 3);
}

// The first start as a player plays it: the consent form closed, the year confirmed, the story
// skipped, and home.
TEST_F(LoadingSceneTest, AFirstStartGoesThroughConsentAgeGateLoadingAndStoryToHome) {
    std::string error;
    // The game's own settings file replaces the fast ones here, because the recorded input depends
    // on the real waits.
    ASSERT_TRUE(AdsSettings::LoadFile(Content::Path("settings/ads.json"), error)) << error;
    ads = AdsSettings::Current();
    ads.consent.formRequired = true;
    remote = RemoteConfigBehaviour{};
    // Fixes the clock and the random seed, so that the recorded input meets the same screens on
    // the same frames. A change that shifts the timing along this path can make a recorded tap
    // miss, and then the replay has to be recorded again.
    Reset({2026, 1, 1, 12, 0, 0});
    Replay replay;
    ASSERT_TRUE(Replay::Load(TAPWALK_FIXTURE_DIR "/replays/first_start.json", replay, error)) << error;
    Open();
    // Playback starts once the scene is loaded, and the replay's length is the number of frames to
    // step.
    Engine::Get().System<ReplayPlayer>().Play(replay);
    t_->Step(replay.length());
    EXPECT_EQ(ConsentService::Get().Status(), ConsentStatus::Obtained);
    EXPECT_EQ(store_.GetInt(ChooseYear::kYearKey), ChooseYear::kDefaultYear);  // confirmed, not timed out
    EXPECT_EQ(Scene(), "Main");
    ASSERT_NE(UiManager::Instance, nullptr);
    EXPECT_TRUE(UiManager::Instance->HasShowPopup<PanelHome>());
    EXPECT_FALSE(UiManager::Instance->HasShowPopup<PanelStory>());
    // The funnel, in order.
    EventTable::Get().Flush();
    std::vector<std::string> steps;
    for (const RecordedEvent& e : EventTable::Get().Read())
        if (e.source != "attribution") steps.push_back(e.source + " " + e.name);
    // Gives the index of the first such event, or steps.size() when there is none. A missing event
    // on the left of a comparison therefore fails it.
    auto at = [&](const std::string& s) { return std::find(steps.begin(), steps.end(), s) - steps.begin(); };
    EXPECT_LT(at("consent info_updated"), at("consent form_closed"));
    EXPECT_LT(at("analytics login"), at("remote_config activate"));
    EXPECT_LT(at("consent form_closed"), at("notifications scheduled"));
    // The notification stands on the right above, where a missing event would count as late
    // enough, so its presence is checked separately.
    EXPECT_NE(at("notifications scheduled"), static_cast<long>(steps.size()));
}

}  // namespace
}  // namespace tw
