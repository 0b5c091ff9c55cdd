#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/EventTable.h"
#include "engine/services/ServiceKeys.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/API.h"
#include "game/services/AdmobManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/MaxManager.h"
#include "tests/support/TestEngine.h"

namespace tw::test {

// Test keys: what a build's settings file would hold. Tests check that none of them leaks.
inline ServiceKeys TestKeys() {
    ServiceKeys k;
    k.mediationSdkKey = "test-sdk-key-0001";
    k.mediationUserId = "player";
    k.mediation.banner = "test-med-banner-0002";
    k.mediation.interstitial = "test-med-inter-0003";
    k.mediation.rewarded = "test-med-rewarded-0004";
    k.mediation.appOpen = "test-med-appopen-0005";
    k.mediation.mrec = "test-med-mrec-0006";
    k.direct.banner = "test-dir-banner-0007";
    k.direct.interstitial = "test-dir-inter-0008";
    k.direct.appOpen = "test-dir-appopen-0009";
    k.direct.native = "test-dir-native-0010";
    k.attributionDevKey = "test-dev-key-0011";
    k.attributionAppId = "com.example.tapwalk";
    return k;
}

// Every load fills after 0.1 s, shows display, rewards are earned, placeholders close by themselves
// after 1 s, analytics answers after 0.1 s.
inline AdsSettings FastSettings() {
    AdsSettings s;
    s.autoClose = AutoClose::Always;
    for (AdNetworkBehaviour* n : {&s.mediation, &s.direct}) {
        n->initLatency = 0.1f;
        for (auto& k : n->kinds) {
            k.latencyMin = k.latencyMax = 0.1f;
            k.countdown = 1.0f;
            k.revenueMin = k.revenueMax = 0.0042f;
        }
    }
    s.analytics.latency = 0.1f;
    s.attribution.latency = 0.1f;
    return s;
}

// A loading-scene stand-in: the facade with both managers and the attribution starter, a fresh
// in-memory store, a frozen clock and fast, certain services. Adjust `settings` before Build().
class ServicesTest : public ::testing::Test {
protected:
    AdsSettings settings = FastSettings();
    TestEngine t;
    KeyValueStore store;
    LogCapture log;
    API* api = nullptr;
    MaxManager* max = nullptr;
    AdmobManager* admob = nullptr;
    AppsFlyerManager* flyer = nullptr;

    void SetUp() override {
        Log::SetQuiet(true);
        KeyValueStore::SetCurrent(&store);
        ServiceKeys::Set(TestKeys());
        Clock::SetNow({2025, 3, 1, 10, 0, 0});
    }
    void TearDown() override {
        KeyValueStore::SetCurrent(nullptr);
        AdsSettings::Reset();
        ServiceKeys::Reset();
        Clock::UseRealTime();
        Log::SetQuiet(false);
    }

    // Builds the service objects (Awake runs) without starting any SDK.
    void Build(bool testGame = false) {
        AdsSettings::Set(settings);
        GameObject* go = GameObject::Create("Services");
        GameObject* maxGo = GameObject::Create("Max", go->transform());
        GameObject* admobGo = GameObject::Create("Admob", go->transform());
        max = maxGo->AddComponent<MaxManager>();
        admob = admobGo->AddComponent<AdmobManager>();
        flyer = GameObject::Create("AppsFlyer")->AddComponent<AppsFlyerManager>();
        // Fields are set before the facade wakes, as a scene file would set them.
        go->SetActive(false);
        api = go->AddComponent<API>();
        api->Max = max;
        api->AdmobManager = admob;
        api->AppsFlyerManager = flyer;
        api->testGame = testGame;
        go->SetActive(true);
    }
    // Builds and starts everything as the consent step would, then waits for loads and analytics.
    void Start(bool testGame = false) {
        Build(testGame);
        flyer->InitAppsFlyer();
        admob->InitAdMob();
        max->InitMax();
        Seconds(0.5f);
    }

    void Seconds(float s) { t.StepSeconds(s); }
    // Steps until the engine's real time reaches `time` seconds.
    void StepUntil(double time) {
        while (Time::unscaledTimeAsDouble < time) Frames(1);
    }
    void Frames(int n = 1) { t.Step(n); }
    // Closes the full-screen placeholder by its button and delivers the hidden event.
    void CloseAd() {
        ASSERT_TRUE(AdOverlay::Get().IsPresenting());
        Seconds(1.0f);  // countdown; auto-close is on
    }

    std::vector<RecordedEvent> Events(const std::string& source = {}, const std::string& name = {}) {
        return EventTable::Get().Read(source, name);
    }
    int Count(const std::string& source, const std::string& name) {
        return static_cast<int>(Events(source, name).size());
    }
    std::vector<std::string> Names(const std::string& source) {
        std::vector<std::string> out;
        for (auto& e : Events(source)) out.push_back(e.name);
        return out;
    }
};

}  // namespace tw::test
