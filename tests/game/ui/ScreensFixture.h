#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/OpenUrl.h"
#include "engine/services/Review.h"
#include "engine/services/ServiceKeys.h"
#include "engine/services/Share.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SaveLoadData.h"
#include "game/services/API.h"
#include "game/services/AdStoreKeys.h"
#include "game/services/AdmobManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/MaxManager.h"
#include "game/ui/PanelLoading.h"
#include "game/ui/PopupTypes.h"
#include "game/ui/UiManager.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// How a rewarded video ends on the stand-in network: watched to the end, closed early, or none to show.
struct VideoEnding {
    const char* name;
    float fill, reward;
    bool rewarded;
    AdsSettings Settings() const {
        AdsSettings s = FastSettings();
        s.mediation.Of(AdKind::Rewarded).fillRate = fill;
        s.mediation.Of(AdKind::Rewarded).rewardRate = reward;
        return s;
    }
};
inline const VideoEnding kVideoEndings[] = {{"Watched", 1, 1, true}, {"ClosedEarly", 1, 0, false}, {"NoVideo", 0, 1, false}};
inline std::string VideoEndingName(const ::testing::TestParamInfo<VideoEnding>& info) { return info.param.name; }
inline void PrintTo(const VideoEnding& e, std::ostream* os) { *os << e.name; }

// The game's main scene on a fresh, memory-only save, with a frozen clock and the stand-in services
// reset. StartServices adds the ad facade with certain, fast ads, as the loading scene would.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(std::getenv("SCREENS_LOG") == nullptr);  // set it to read the game's log
        for (int i = 0; i < 32; ++i) savedLayers_[i] = Layers::LayerToName(i);
        std::string error;
        ASSERT_TRUE(Layers::LoadNames(error)) << error;  // the game's layers, as the levels use them
        KeyValueStore::SetCurrent(&store);
        SaveLoadData::Data = SaveLoadData();
        GamePopup::currentPopups.clear();
        Clock::SetNow({2025, 3, 1, 10, 0, 0});
        OpenUrl::Reset();
        Share::Reset();
        ReviewSettings::Reset();
    }
    void TearDown() override {
        for (int i = 0; i < 32; ++i) Layers::SetName(i, savedLayers_[i]);
        GamePopup::currentPopups.clear();
        Time::timeScale = 1;
        KeyValueStore::SetCurrent(nullptr);
        AdsSettings::Reset();
        ServiceKeys::Reset();
        ReviewSettings::Reset();
        OpenUrl::Reset();
        Share::Reset();
        Clock::UseRealTime();
        Log::SetQuiet(false);
    }

    // The facade and both ad managers, started; every full-screen ad closes by itself after 1 s.
    void StartServices(AdsSettings settings = FastSettings()) {
        AdsSettings::Set(settings);
        ServiceKeys::Set(TestKeys());
        GameObject* go = GameObject::Create("Services");
        max = GameObject::Create("Max", go->transform())->AddComponent<MaxManager>();
        auto* admob = GameObject::Create("Admob", go->transform())->AddComponent<AdmobManager>();
        auto* flyer = GameObject::Create("AppsFlyer")->AddComponent<AppsFlyerManager>();
        go->SetActive(false);
        api = go->AddComponent<API>();
        api->Max = max;
        api->AdmobManager = admob;
        api->AppsFlyerManager = flyer;
        go->SetActive(true);
        flyer->InitAppsFlyer();
        admob->InitAdMob();
        max->InitMax();
        store.SetInt(AdStoreKeys::inter_ad_capping_time, 0);
        Seconds(0.5f);
    }
    // Main, one frame: its first screen (story or home) is open.
    void StartMain() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        ui = UiManager::Instance;
        ASSERT_NE(ui, nullptr);
        t.Step();
    }
    void Seconds(float s) { t.StepSeconds(s); }
    void Frames(int n = 1) { t.Step(n); }
    std::string SceneName() const {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }
    template <class T>
    bool Shown() const {
        return ui->HasShowPopup<T>();
    }
    // Taps a button of a screen's template by its path below the screen's root ("Panel/BtnPlay").
    static void Press(Component* screen, const std::string& path) {
        Transform* at = screen->transform()->Find(path);
        ASSERT_NE(at, nullptr) << path;
        auto* button = at->gameObject()->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    // Loads a level through the loading overlay, as the game does, and waits for its bars.
    void EnterLevel(int level) {
        SaveLoadData::Data.CurrentLevel = level;
        ui->ClearPopup();
        ui->ShowPopup<PanelLoading>();
        Seconds(2.0f);
        ASSERT_EQ(SceneName(), "Level " + std::to_string(level));
    }

    KeyValueStore store;
    TestEngine t{TAPWALK_DEFAULT_CONTENT_DIR};
    UiManager* ui = nullptr;
    API* api = nullptr;
    MaxManager* max = nullptr;

private:
    std::array<std::string, 32> savedLayers_;
};

}  // namespace tw::test
