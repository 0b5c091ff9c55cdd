/*
 * Keeps one attribution component alive across scenes, starts the SDK with keys from ServiceKeys
 * and stores what its callbacks deliver. Awake must run before InitAppsFlyer, which passes on the
 * keys read there. Conversion and open-attribution data share one map, so the later arrival
 * replaces the earlier.
 */
#include "game/services/AppsFlyerManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/services/ServiceKeys.h"

namespace tw {

REGISTER_COMPONENT(AppsFlyerManager);

namespace {
// Conversion data is a JSON object; its values are kept as text.
std::map<std::string, std::string> ParseDictionary(const std::string& text) {
    std::map<std::string, std::string> out;
    // With exceptions switched off, malformed text gives a value that is no object, and the result
    // is an empty map.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return out;
    // {"a":"x","n":5} gives a = x and n = 5; dump on a string would keep its quotes.
    for (auto& [k, v] : j.items()) out[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return out;
}
}  // namespace

void AppsFlyerManager::Awake() {
    if (Instance && Instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
    const ServiceKeys& keys = ServiceKeys::Current();
    devKey = keys.attributionDevKey;
    appID = keys.attributionAppId;
    UWPAppID = keys.attributionUwpAppId;
    macOSAppID = keys.attributionMacOsAppId;
}

void AppsFlyerManager::OnDestroy() {
    // A duplicate destroyed by Awake stops here, leaving the real instance registered.
    if (Instance != this) return;
    Instance = nullptr;
    if (auto* sdk = Engine::Get().FindSystem<Attribution>()) sdk->ClearReceiver(this);
}

void AppsFlyerManager::InitAppsFlyer() {
    Attribution& sdk = Attribution::Get();
    sdk.SetIsDebug(isDebug);
    // Without getConversionData no receiver is registered and the callbacks stay silent.
    sdk.InitSDK(devKey, appID, getConversionData ? this : nullptr);
    sdk.StartSDK();
    sdk.StartAdRevenue();
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
    Attribution::AFLog("didReceiveConversionData", conversionData);
    conversionData_ = ParseDictionary(conversionData);
}

void AppsFlyerManager::onConversionDataFail(const std::string& error) {
    Attribution::AFLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerManager::onAppOpenAttribution(const std::string& attributionData) {
    Attribution::AFLog("onAppOpenAttribution", attributionData);
    conversionData_ = ParseDictionary(attributionData);
}

void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
    Attribution::AFLog("onAppOpenAttributionFailure", error);
}

}  // namespace tw
