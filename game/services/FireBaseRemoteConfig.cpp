/*
 * Puts a parameter through three stages: in-app defaults, a fetch with activation, and a copy into
 * the key-value store under the same key. InitializeFirebase sets the defaults and starts the
 * fetch, FetchComplete activates a successful result, and only then does RefreshProperties write
 * the store. Switches end up as 1 or 0, numbers as 32-bit integers, and ad unit identifiers as
 * text. The callbacks hold a Ref instead of a bare pointer, because the component may be gone when
 * the service answers.
 */
#include "game/services/FireBaseRemoteConfig.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/API.h"
#include "game/services/AdmobManager.h"
#include "game/services/MaxManager.h"

namespace tw {

void FireBaseRemoteConfig::Reflect(TypeInfo<FireBaseRemoteConfig>& t) {
    t.Op("InitializeFirebase", &FireBaseRemoteConfig::InitializeFirebase)
        .Op("FetchDataAsync", &FireBaseRemoteConfig::FetchDataAsync)
        .Op("RefreshProperties", &FireBaseRemoteConfig::RefreshProperties);
}
REGISTER_COMPONENT(FireBaseRemoteConfig);

namespace {

// The map of defaults owns its keys, and a string_view does not convert to std::string implicitly.
std::string Key(std::string_view key) {
    return std::string(key);
}

}  // namespace

void FireBaseRemoteConfig::InitializeFirebase() {
    // Any of the three may be missing; the unit identifiers that depend on it then default to an
    // empty text. The managers' identifiers are read once, here, so they have to be filled in
    // before this call.
    const API* api = API::Instance;
    const AdmobManager* admob = api ? api->AdmobManager.Get() : nullptr;
    const MaxManager* max = api ? api->Max.Get() : nullptr;
    const auto Int = [](int64_t v) { return RemoteConfig::DefaultText(v); };
    const auto Bool = [](bool v) { return RemoteConfig::DefaultText(v); };
    std::map<std::string, std::string> defaults{
        {Key(inter_ad_capping_time), Int(15)},
        {Key(open_ad_capping_time), Int(30)},
        {Key(level_show_rate), Int(1)},
        {Key(open_ad_id), admob ? admob->AdmobOpenAppId : std::string()},
        {Key(native_ad_id), admob ? admob->AdmobNativeId : std::string()},
        {Key(mrec_ad_id), max ? max->MRecAdUnitId : std::string()},
        {Key(open_ad_on_off), Bool(true)},
        {Key(banner_ad_on_off), Bool(true)},
        {Key(inter_ad_on_off), Bool(true)},
        {Key(native_ad_on_off), Bool(true)},
        {Key(mrec_ad_on_off), Bool(true)},
        {Key(show_rate_off_country), Bool(false)},
        {Key(banner_collapsible_refresh_time), Int(30)},
        {Key(banner_collapsible_ad_on_off), Bool(true)},
    };
    // The defaults go in before the fetch starts, so they are in place whatever the fetch brings.
    RemoteConfig::Get().SetDefaults(std::move(defaults));
    FetchDataAsync();
}

void FireBaseRemoteConfig::FetchDataAsync() {
    Log::Info("Fetching data...");
    Ref<FireBaseRemoteConfig> self(this);
    RemoteConfig::Get().FetchAsync(0, [self](FetchTaskStatus task) {
        if (FireBaseRemoteConfig* c = self.Get()) c->FetchComplete(task);
    });
}

void FireBaseRemoteConfig::FetchComplete(FetchTaskStatus fetchTask) {
    // This switch only logs. A canceled or faulted task does not return early; what happens next
    // depends on the fetch status read below.
    switch (fetchTask) {
        case FetchTaskStatus::Canceled:
            Log::Info("Fetch canceled.");
            break;
        case FetchTaskStatus::Faulted:
            Log::Info("Fetch encountered an error.");
            break;
        case FetchTaskStatus::Completed:
            Log::Info("Fetch completed successfully!");
            break;
    }
    const ConfigInfo& info = RemoteConfig::Get().Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            // The copy waits for the activation: copied before it, the store would get the values of
            // the previous fetch and the new ones only at the next loading pass.
            Ref<FireBaseRemoteConfig> self(this);
            // The callback's flag is not looked at: the copy runs with either value.
            RemoteConfig::Get().ActivateAsync([self](bool) {
                if (FireBaseRemoteConfig* c = self.Get()) c->RefreshProperties();
            });
            break;
        }
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until " + info.throttledEndTime.ToInvariantString());
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::None:
            break;
    }
}

void FireBaseRemoteConfig::RefreshProperties() {
    // Leaving here keeps the store exactly as the last copy left it.
    if (!API::AnalyticsReady()) return;
    KeyValueStore& store = KeyValueStore::Current();
    const RemoteConfig& remote = RemoteConfig::Get();
    // For example, 3000000000 is stored as 2147483647; a plain cast would give -1294967296.
    const auto Int = [&](std::string_view key) {
        // A 64-bit value past the 32-bit range keeps its sign and nearest end, not its low bits.
        const int64_t v = std::clamp<int64_t>(remote.GetValue(key).LongValue(), INT32_MIN, INT32_MAX);
        store.SetInt(key, static_cast<int32_t>(v));
    };
    const auto Switch = [&](std::string_view key) {
        const bool on = remote.GetValue(key).BooleanValue();
        store.SetInt(key, on ? 1 : 0);
        return on;
    };
    const auto Text = [&](std::string_view key) { store.SetString(key, remote.GetValue(key).StringValue()); };
    API* api = API::Instance;

    Int(inter_ad_capping_time);
    Switch(open_ad_on_off);
    Switch(inter_ad_on_off);
    Int(level_show_rate);
    Int(open_ad_capping_time);
    // The banner is hidden on the remote value, before the switch is stored. The stored 0 then
    // makes MaxManager::ShowBanner refuse later requests.
    if (!remote.GetValue(banner_ad_on_off).BooleanValue() && api) api->HideBanner();
    Switch(banner_ad_on_off);
    Text(open_ad_id);
    Switch(native_ad_on_off);
    Text(native_ad_id);
    if (!remote.GetValue(mrec_ad_on_off).BooleanValue() && api) api->HideMRecAds();
    Switch(mrec_ad_on_off);
    Text(mrec_ad_id);
    // Covers the keys written so far; those below need the second Save. The rating key bypasses
    // Switch because Switch would store it uninverted: the in-app default false has to become 1.
    store.Save();
    // Stored inverted: 1 when the rating is shown in every country.
    store.SetInt(show_rate_off_country, remote.GetValue(show_rate_off_country).BooleanValue() ? 0 : 1);
    Int(banner_collapsible_refresh_time);
    Switch(banner_collapsible_ad_on_off);
    store.Save();
}

}  // namespace tw
