/*
 * Imitates an attribution SDK by turning its calls into event table records and one delayed
 * conversion callback. InitSDK has to succeed before StartSDK does anything, and the callback's
 * outcome comes from the settings read at the start. Ad revenue takes a separate path that
 * StartAdRevenue must open first. Delayed work holds a weak reference to alive_, so it falls
 * silent once the object is gone.
 */
#include "engine/services/Attribution.h"

#include "engine/core/Log.h"
#include "engine/services/AdsSettings.h"
#include "engine/services/EventTable.h"
#include "engine/services/ServiceLoop.h"

namespace tw {

std::string_view AdRevenueSourceName(AdRevenueSource source) {
    return source == AdRevenueSource::Mediation ? "mediation" : "direct";
}

Attribution::Attribution() = default;
Attribution::~Attribution() {
    *alive_ = false;
}

void Attribution::AFLog(std::string_view method, std::string_view text) {
    Log::Info("[attribution] " + std::string(method) + ": " + std::string(text));
}

void Attribution::InitSDK(const std::string& devKey, const std::string& appId,
                          ConversionDataReceiver* receiver) {
    // Returning before initialised_ is set turns a later StartSDK into a no-op. An empty appId
    // only warns.
    if (devKey.empty()) {
        Log::Error("Attribution: the developer key is not set; attribution stays off");
        return;
    }
    if (appId.empty()) Log::Warning("Attribution: the application identifier is not set");
    initialised_ = true;
    receiver_ = receiver;
}

void Attribution::ClearReceiver(ConversionDataReceiver* receiver) {
    // The comparison keeps a late clear by an old receiver from detaching a newer one.
    if (receiver_ == receiver) receiver_ = nullptr;
}

void Attribution::StartSDK() {
    if (!initialised_ || started_) return;
    started_ = true;
    if (debug_) AFLog("StartSDK", "started");
    const AttributionBehaviour& a = AdsSettings::Current().attribution;
    if (a.conversion == "none") return;
    std::weak_ptr<bool> alive = alive_;
    ServiceLoop::Get().PostAfter(a.latency, [this, alive, a] {
        // receiver_ is read at delivery, so clearing it during the latency cancels the callback.
        if (alive.expired() || !receiver_) return;
        // A conversion setting other than "none" or "success" is reported as a failure.
        if (a.conversion == "success")
            receiver_->onConversionDataSuccess(a.conversionData);
        else
            receiver_->onConversionDataFail(a.conversionError);
    });
}

void Attribution::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    std::vector<EventParam> params;
    for (auto& [k, v] : values) params.emplace_back(k, v);
    EventTable::Get().Record(Source, name, std::move(params));
    if (debug_) AFLog("sendEvent", name);
}

void Attribution::LogAdRevenue(const AdRevenueData& data, const std::map<std::string, std::string>& extras) {
    if (!revenueConnector_) {
        Log::Warning("Attribution: ad revenue logged before the revenue connector was started; dropped");
        return;
    }
    std::vector<EventParam> params{
        {"monetization_network", data.monetizationNetwork},
        {"mediation_network", std::string(AdRevenueSourceName(data.mediationNetwork))},
        {"revenue", data.eventRevenue},
        {"currency", data.currencyIso4217Code}};
    // Extras follow the four fixed parameters, in key order because they come from a map.
    for (auto& [k, v] : extras) params.emplace_back(k, v);
    EventTable::Get().Record(Source, AdRevenueEvent, std::move(params));
}

}  // namespace tw
