#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace tw {

// Receives the attribution SDK's conversion callbacks (on the main loop).
class ConversionDataReceiver {
public:
    virtual ~ConversionDataReceiver() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// Which SDK an ad revenue report comes from.
enum class AdRevenueSource { Mediation, DirectNetwork };
std::string_view AdRevenueSourceName(AdRevenueSource source);

struct AdRevenueData {
    std::string monetizationNetwork;
    AdRevenueSource mediationNetwork = AdRevenueSource::Mediation;
    double eventRevenue = 0;
    std::string currencyIso4217Code = "USD";
};

// Stand-in for the attribution SDK: start-up with the developer key, events without values or with
// text values, ad revenue through its connector, and one conversion callback after the start (as
// AdsSettings::attribution says). Events and revenue go to the event table under the source
// "attribution". The developer key is checked for presence only and never written anywhere.
class Attribution : public EngineSystem {
public:
    static constexpr const char* Source = "attribution";
    static constexpr const char* AdRevenueEvent = "ad_revenue";

    Attribution();
    ~Attribution() override;
    static Attribution& Get() { return Engine::Get().System<Attribution>(); }

    void SetIsDebug(bool debug) { debug_ = debug; }
    // receiver may be null (no conversion callbacks); it must outlive the SDK or be cleared with
    // ClearReceiver.
    void InitSDK(const std::string& devKey, const std::string& appId, ConversionDataReceiver* receiver);
    void ClearReceiver(ConversionDataReceiver* receiver);
    void StartSDK();
    bool IsStarted() const { return started_; }
    void StartAdRevenue() { revenueConnector_ = true; }

    void SendEvent(std::string_view name, const std::map<std::string, std::string>& values = {});
    void LogAdRevenue(const AdRevenueData& data, const std::map<std::string, std::string>& extras);

    // The SDK's log: "[attribution] <method>: <text>".
    static void AFLog(std::string_view method, std::string_view text);

private:
    bool debug_ = false;
    bool initialised_ = false;
    bool started_ = false;
    bool revenueConnector_ = false;
    ConversionDataReceiver* receiver_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tw
