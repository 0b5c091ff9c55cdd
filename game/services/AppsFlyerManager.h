#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/Attribution.h"

namespace tw {

// Starts the attribution SDK once per run, after the consent step, and hears its conversion
// callbacks. The developer key and application identifiers come from the service settings, never
// from the scene, so they cannot end up in content files.
class AppsFlyerManager : public Behaviour, public ConversionDataReceiver {
public:
    static inline AppsFlyerManager* Instance = nullptr;

    std::string devKey;      // from the service settings
    std::string appID;       // from the service settings
    std::string UWPAppID;    // not used on this platform
    std::string macOSAppID;  // not used on this platform
    bool isDebug = false;
    bool getConversionData = true;

    void Awake() override;
    void OnDestroy() override;

    // Called by the consent manager.
    void InitAppsFlyer();

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

    // The last conversion or attribution data, parsed (kept for inspection only).
    const std::map<std::string, std::string>& LastConversionData() const { return conversionData_; }

    static void Reflect(TypeInfo<AppsFlyerManager>& t) {
        t.Field("isDebug", &AppsFlyerManager::isDebug)
            .Field("getConversionData", &AppsFlyerManager::getConversionData)
            .Op("InitAppsFlyer", &AppsFlyerManager::InitAppsFlyer);
    }

private:
    std::map<std::string, std::string> conversionData_;
};

}  // namespace tw
