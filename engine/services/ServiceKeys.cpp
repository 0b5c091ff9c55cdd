/*
 * Loads service keys and ad unit identifiers from a JSON settings file and answers questions about
 * them. SettingsFile holds the current set and is given ReadAll to fill one from a document.
 * UnitName and ContainsSecret then work on the loaded values: the first turns an identifier into a
 * plain label, the second searches a text for the values Secrets lists, and neither returns an
 * identifier itself.
 */
#include "engine/services/ServiceKeys.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/services/SettingsReader.h"

namespace tw {
namespace {

// A section without units is valid and leaves u untouched.
bool ReadUnits(SettingsReader& r, const nlohmann::json& parent, ServiceKeys::Units& u) {
    if (!parent.contains("units")) return true;
    auto scope = r.Enter("units");
    const auto& j = parent["units"];
    return r.Object(j, {"banner", "interstitial", "rewarded", "appOpen", "mrec", "native"}) &&
           r.Text(j, "banner", u.banner) && r.Text(j, "interstitial", u.interstitial) &&
           r.Text(j, "rewarded", u.rewarded) && r.Text(j, "appOpen", u.appOpen) &&
           r.Text(j, "mrec", u.mrec) && r.Text(j, "native", u.native);
}

// A section may be absent and then leaves its fields as they were. Reading stops at the first
// error, so after a false result k can still hold the sections read before it.
bool ReadAll(SettingsReader& r, const nlohmann::json& doc, ServiceKeys& k) {
    if (!r.Object(doc, {"mediation", "direct", "consent", "attribution"})) return false;
    if (doc.contains("mediation")) {
        auto scope = r.Enter("mediation");
        const auto& j = doc["mediation"];
        if (!r.Object(j, {"sdkKey", "userId", "units"}) || !r.Text(j, "sdkKey", k.mediationSdkKey) ||
            !r.Text(j, "userId", k.mediationUserId) || !ReadUnits(r, j, k.mediation))
            return false;
    }
    if (doc.contains("direct")) {
        auto scope = r.Enter("direct");
        const auto& j = doc["direct"];
        if (!r.Object(j, {"units"}) || !ReadUnits(r, j, k.direct)) return false;
    }
    if (doc.contains("consent")) {
        auto scope = r.Enter("consent");
        const auto& j = doc["consent"];
        if (!r.Object(j, {"testDeviceId"}) || !r.Text(j, "testDeviceId", k.consentTestDeviceId)) return false;
    }
    if (doc.contains("attribution")) {
        auto scope = r.Enter("attribution");
        const auto& j = doc["attribution"];
        if (!r.Object(j, {"devKey", "appId", "uwpAppId", "macOSAppId"}) ||
            !r.Text(j, "devKey", k.attributionDevKey) || !r.Text(j, "appId", k.attributionAppId) ||
            !r.Text(j, "uwpAppId", k.attributionUwpAppId) ||
            !r.Text(j, "macOSAppId", k.attributionMacOsAppId))
            return false;
    }
    return true;
}

}  // namespace

std::string ServiceKeys::UnitName(std::string_view unitId) const {
    if (unitId.empty()) return "none";
    const std::pair<const std::string*, const char*> named[] = {
        {&mediation.banner, "banner"},
        {&mediation.interstitial, "interstitial"},
        {&mediation.rewarded, "rewarded"},
        {&mediation.appOpen, "appOpen"},
        {&mediation.mrec, "mrec"},
        {&mediation.native, "native"},
        {&direct.banner, "banner"},
        {&direct.interstitial, "interstitial"},
        {&direct.rewarded, "rewarded"},
        {&direct.appOpen, "appOpen"},
        {&direct.mrec, "mrec"},
        {&direct.native, "native"},
    };
    // Unset units are empty strings and are skipped. The mediation group is searched before
    // direct, so an identifier present in both gets its mediation label; the label does not tell
    // which group matched.
    for (auto& [id, name] : named)
        if (!id->empty() && *id == unitId) return name;
    return "unlisted";
}

std::vector<std::string_view> ServiceKeys::Secrets() const {
    std::vector<std::string_view> out;
    // The views point into this object's strings, so they last only while it lives and those
    // strings stay unchanged. The list is kept by hand: ContainsSecret finds a new field only once
    // it is added here. mediationUserId and the app identifiers are not in it.
    for (const std::string* s : {&mediationSdkKey, &mediation.banner, &mediation.interstitial,
                                 &mediation.rewarded, &mediation.appOpen, &mediation.mrec, &mediation.native,
                                 &direct.banner, &direct.interstitial, &direct.rewarded, &direct.appOpen,
                                 &direct.mrec, &direct.native, &consentTestDeviceId, &attributionDevKey})
        if (!s->empty()) out.push_back(*s);
    return out;
}

// Relies on Secrets leaving out empty strings: find reports an empty string at position 0 of any
// text, so one unset key would make every text match. Case matters: a key "abc" is found in
// "id=abc" but not in "ABC".
bool ServiceKeys::ContainsSecret(std::string_view text) const {
    for (std::string_view s : Secrets())
        if (text.find(s) != std::string_view::npos) return true;
    return false;
}

// Built on first use; the static functions below share this one instance, so Set and Current work
// on the same keys.
static SettingsFile<ServiceKeys>& ServiceKeysFile() {
    static SettingsFile<ServiceKeys> file("settings/services.json", ReadAll);
    return file;
}

const ServiceKeys& ServiceKeys::Current() {
    return ServiceKeysFile().Current();
}
void ServiceKeys::Set(const ServiceKeys& keys) {
    ServiceKeysFile().Set(keys);
}
void ServiceKeys::Reset() {
    Set(ServiceKeys{});
}

bool ServiceKeys::Parse(const std::string& jsonText, const std::string& fileName, ServiceKeys& out,
                        std::string& error) {
    return ServiceKeysFile().Parse(jsonText, fileName, out, error);
}

bool ServiceKeys::LoadFile(const std::filesystem::path& path, std::string& error) {
    return ServiceKeysFile().LoadFile(path, error);
}

}  // namespace tw
