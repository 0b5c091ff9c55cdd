#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/ServiceTypes.h"

namespace tw {

class MaxManager;
class AdmobManager;
class AppsFlyerManager;
class FireBaseRemoteConfig;

// The one door through which screens ask for ads: full-screen ads between levels, rewarded videos,
// banners and the medium rectangle. It decides whether an ad may be shown at all (device, test
// switch, remote switch, capping), hands the request to the network managers, waits for analytics at
// start-up and sends the facade's own events. Created in the loading scene, kept for the whole run.
class API : public Behaviour {
public:
    static constexpr int kInitAttempts = 60;        // dependency checks before analytics is given up
    static constexpr int kPlayTimeCeiling = 86400;  // play seconds after which the counter freezes

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    static inline API* Instance = nullptr;
    Ref<tw::MaxManager> Max;
    Ref<tw::AdmobManager> AdmobManager;
    Ref<tw::AppsFlyerManager> AppsFlyerManager;
    Ref<tw::FireBaseRemoteConfig> FireBaseRemoteConfig;  // started once analytics is usable
    DateTime dateShowFull;  // the capping interval counts from here
    DateTime currentDate;   // start of the current play-time span
    bool fireBaseInitDone = false;
    bool testGame = false;  // no ad of any kind; every continuation runs at once
    int32_t timeGamePlay = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    Sequence InitFireBase();

    // The continuation always follows: at once when no ad is shown, one frame after it closed
    // otherwise (and after a display failure).
    void ShowFull(std::function<void()> closedCallback);
    // The reward runs one frame after it was earned, at once without ads, never when no video is ready.
    void ShowVideo(std::function<void()> rewardedCallback);
    void ShowBannerAdMob();
    void ShowBannerMax();
    void HideBanner();
    void ShowMRecAds();
    void HideMRecAds();
    void testGameS();

    void Log_D0_Time_Minutes(int32_t timeGamePlay);
    void LogOpenApp();
    void LogOpen_App();
    void LogEventOpenFromNotification(const std::string& chanel);

    void Log_af_inters_call_show();
    void Log_af_inters_passed_capping_time();
    void Log_af_inters_available();
    void Log_af_inters_displayed();
    void Log_af_inters_load_fail();
    void Log_af_rewarded_call_show();
    void Log_af_rewarded_api_called();
    void Log_af_rewarded_displayed();
    void Log_af_rewarded_ad_completed();
    void Log_af_rewarded_fail(const std::string& error);

    // The runtime is a device (not a development desktop, where no ad is ever asked for).
    static bool IsDevice();
    // Analytics events may be sent: the facade exists and its analytics SDK is usable.
    static bool AnalyticsReady() { return Instance && Instance->fireBaseInitDone; }
    // Attempts InitFireBase has made so far.
    int InitAttempts() const { return initAttempts_; }

    static void Reflect(TypeInfo<API>& t);

private:
    void OnDependencyChecked(DependencyStatus status);
    void AccumulatePlayTime();
    void Funnel(const char* event);
    int initAttempts_ = 0;
};

}  // namespace tw
