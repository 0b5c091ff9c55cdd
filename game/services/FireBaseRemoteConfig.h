#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/services/RemoteConfig.h"
#include "game/services/AdStoreKeys.h"

namespace tw {

// Fetches the advertising and rating parameters from the remote configuration and copies them into
// the key-value store, where the game reads them with its own defaults. Nobody reads the service
// directly: the store is the interface, and it keeps the last good copy between launches. Started by
// the facade once analytics is usable; the loading scene asks for fresh copies at fixed points.
class FireBaseRemoteConfig : public Behaviour {
public:
    // Parameter names in the service, and the store's keys.
    static constexpr std::string_view inter_ad_capping_time = AdStoreKeys::inter_ad_capping_time;
    static constexpr std::string_view open_ad_capping_time = AdStoreKeys::open_ad_capping_time;
    static constexpr std::string_view level_show_rate = "level_show_rate";
    static constexpr std::string_view open_ad_id = AdStoreKeys::open_ad_id;
    static constexpr std::string_view native_ad_id = "native_ad_id";
    static constexpr std::string_view mrec_ad_id = AdStoreKeys::mrec_ad_id;
    static constexpr std::string_view open_ad_on_off = AdStoreKeys::open_ad_on_off;
    static constexpr std::string_view banner_ad_on_off = AdStoreKeys::banner_ad_on_off;
    static constexpr std::string_view inter_ad_on_off = AdStoreKeys::inter_ad_on_off;
    static constexpr std::string_view native_ad_on_off = "native_ad_on_off";
    static constexpr std::string_view mrec_ad_on_off = AdStoreKeys::mrec_ad_on_off;
    static constexpr std::string_view show_rate_off_country = "show_rate_off_country";
    static constexpr std::string_view banner_collapsible_refresh_time = AdStoreKeys::banner_collapsible_refresh_time;
    static constexpr std::string_view banner_collapsible_ad_on_off = AdStoreKeys::banner_collapsible_ad_on_off;

    // Gives the service its in-app defaults and fetches (the facade, once analytics is usable).
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(FetchTaskStatus fetchTask);
    // Copies the service's current values into the store; nothing until analytics is usable.
    void RefreshProperties();

    static void Reflect(TypeInfo<FireBaseRemoteConfig>& t);
};

}  // namespace tw
