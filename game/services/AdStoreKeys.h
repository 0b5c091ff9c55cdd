#pragma once
#include <string_view>

namespace tw {

// Keys of the key-value store that the advertising code reads. The remote configuration writes the
// switches and numbers under the same names; every reader brings its own default.
struct AdStoreKeys {
    // Written by the remote configuration.
    static constexpr std::string_view inter_ad_capping_time = "inter_ad_capping_time";
    static constexpr std::string_view open_ad_capping_time = "open_ad_capping_time";
    static constexpr std::string_view open_ad_id = "open_ad_id";
    static constexpr std::string_view mrec_ad_id = "mrec_ad_id";
    static constexpr std::string_view open_ad_on_off = "open_ad_on_off";
    static constexpr std::string_view banner_ad_on_off = "banner_ad_on_off";
    static constexpr std::string_view inter_ad_on_off = "inter_ad_on_off";
    static constexpr std::string_view mrec_ad_on_off = "mrec_ad_on_off";
    static constexpr std::string_view banner_collapsible_refresh_time = "banner_collapsible_refresh_time";
    static constexpr std::string_view banner_collapsible_ad_on_off = "banner_collapsible_ad_on_off";

    // Kept by the facade.
    static constexpr std::string_view D0_Time_Minutes = "D0_Time_Minutes";  // seconds, despite the name
    static constexpr std::string_view Play_App_Times = "Play_App_Times";
};

}  // namespace tw
