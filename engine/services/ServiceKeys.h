#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Keys and identifiers of the outside services, from content/settings/services.json. They are settings
// of the build: code never holds one, and none may reach the log or the events table (the event table
// blanks any value that contains one, see ContainsSecret).
struct ServiceKeys {
    struct Units {
        std::string banner, interstitial, rewarded, appOpen, mrec, native;
    };
    std::string mediationSdkKey;
    std::string mediationUserId;
    Units mediation;
    Units direct;
    std::string consentTestDeviceId;
    std::string attributionDevKey;
    std::string attributionAppId;
    std::string attributionUwpAppId;
    std::string attributionMacOsAppId;

    // The unit's key in the file ("interstitial") for an identifier of either network, or "unlisted"
    // (a unit that came from the remote configuration). Safe to report where the identifier is not.
    std::string UnitName(std::string_view unitId) const;
    // True when text contains a key, a unit identifier or the consent test device.
    bool ContainsSecret(std::string_view text) const;

    // As AdsSettings: what Set or LoadFile gave, else content/settings/services.json if it exists.
    static const ServiceKeys& Current();
    static void Set(const ServiceKeys& keys);
    static bool LoadFile(const std::filesystem::path& path, std::string& error);
    static bool Parse(const std::string& jsonText, const std::string& fileName, ServiceKeys& out,
                      std::string& error);
    static void Reset();  // all empty, and no file read (tests)

private:
    std::vector<std::string_view> Secrets() const;
};

}  // namespace tw
