#include "engine/services/AdsSettings.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/services/SettingsReader.h"

namespace tw {
namespace {

// The && chain stops at the first failing read, so code may already be written when message is
// rejected.
bool ReadError(SettingsReader& r, const nlohmann::json& j, AdError& out) {
    return r.Object(j, {"code", "message"}) && r.Int(j, "code", out.code) &&
           r.Text(j, "message", out.message);
}

// Fills k in place and may leave it partly written when it returns false, so the caller must not
// use it then.
bool ReadKind(SettingsReader& r, const nlohmann::json& j, AdKindBehaviour& k) {
    // A key read below belongs in this list too; the two have to be kept in step.
    if (!r.Object(j, {"fillRate", "latency", "failures", "displayFailRate", "displayFailure", "rewardRate",
                      "revenue", "countdown"}))
        return false;
    if (!r.Fraction(j, "fillRate", k.fillRate) || !r.Range(j, "latency", k.latencyMin, k.latencyMax) ||
        !r.Fraction(j, "displayFailRate", k.displayFailRate) || !r.Fraction(j, "rewardRate", k.rewardRate) ||
        !r.Range(j, "revenue", k.revenueMin, k.revenueMax) || !r.Seconds(j, "countdown", k.countdown))
        return false;
    if (j.contains("failures")) {
        auto scope = r.Enter("failures");
        const auto& list = j["failures"];
        // AdDraws::Failure picks an index from 0 to size - 1, which has no meaning for an empty
        // list.
        if (!list.is_array() || list.empty()) return r.Fail("must be a non-empty list of {code, message}");
        // The file's list replaces the one already in k instead of adding to it.
        k.failures.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            auto item = r.Enter(std::to_string(i));
            AdError e;
            if (!ReadError(r, list[i], e)) return false;
            k.failures.push_back(e);
        }
    }
    if (j.contains("displayFailure")) {
        auto scope = r.Enter("displayFailure");
        // Starts from the display failure already in k, so giving only a message keeps the
        // existing code. Entries of "failures" start from a fresh AdError instead.
        if (!ReadError(r, j["displayFailure"], k.displayFailure)) return false;
    }
    return true;
}

bool ReadNetwork(SettingsReader& r, const nlohmann::json& j, AdNetworkBehaviour& n) {
    std::vector<std::string> keys{"initLatency", "initFails", "sources", "default"};
    // Key names come from the enum values 0 to kAdKindCount - 1, so the kinds must stay numbered
    // without gaps. A new kind is then accepted here and read below with no further change.
    for (int i = 0; i < kAdKindCount; ++i) keys.emplace_back(AdKindKey(static_cast<AdKind>(i)));
    if (!r.Object(j, keys)) return false;
    if (!r.Seconds(j, "initLatency", n.initLatency) || !r.Bool(j, "initFails", n.initFails) ||
        !r.TextList(j, "sources", n.sources))
        return false;
    // Only an empty list written in the file is refused; leaving the key out keeps the default
    // source.
    if (j.contains("sources") && n.sources.empty()) {
        auto scope = r.Enter("sources");
        return r.Fail("must name at least one source");
    }
    // "default" first, whatever the key order, then each kind on top of it.
    if (j.contains("default")) {
        auto scope = r.Enter("default");
        // The first kind can stand for all of them because they start out equal in a default
        // AdsSettings. Reading into a copy leaves the kinds untouched if "default" is bad.
        AdKindBehaviour base = n.kinds[0];
        if (!ReadKind(r, j["default"], base)) return false;
        n.kinds.fill(base);
    }
    for (int i = 0; i < kAdKindCount; ++i) {
        std::string key(AdKindKey(static_cast<AdKind>(i)));
        if (!j.contains(key)) continue;
        auto scope = r.Enter(key);
        // Builds on what "default" left: with a default fillRate of 0.5 and only a countdown of 3
        // here, this kind ends up with both values, and the others keep 0.5 with the default
        // countdown.
        if (!ReadKind(r, j[key], n.kinds[i])) return false;
    }
    return true;
}

bool ReadAll(SettingsReader& r, const nlohmann::json& doc, AdsSettings& s) {
    if (!r.Object(doc, {"seed", "device", "autoClose", "mediation", "direct", "consent", "analytics",
                        "attribution"}))
        return false;
    // The reader works on an int, so the seed goes through one, starting from its current value.
    // The cast back wraps modulo 2^32: -1 would become 4294967295.
    int seed = static_cast<int>(s.seed);
    if (!r.Int(doc, "seed", seed) || !r.Bool(doc, "device", s.device)) return false;
    s.seed = static_cast<uint32_t>(seed);
    if (doc.contains("autoClose")) {
        std::string v;
        if (!r.Text(doc, "autoClose", v)) return false;
        // Entered only after Text, which is given the key itself; Fail takes just a message, so
        // the scope has to supply the key.
        auto scope = r.Enter("autoClose");
        if (v == "never")
            s.autoClose = AutoClose::Never;
        else if (v == "headless")
            s.autoClose = AutoClose::Headless;
        else if (v == "always")
            s.autoClose = AutoClose::Always;
        else
            return r.Fail("must be \"never\", \"headless\" or \"always\", not \"" + v + "\"");
    }
    // Both networks have the same layout, and the pointers make ReadNetwork write straight into s.
    for (auto [key, net] : {std::pair{"mediation", &s.mediation}, std::pair{"direct", &s.direct}}) {
        if (!doc.contains(key)) continue;
        auto scope = r.Enter(key);
        if (!ReadNetwork(r, doc[key], *net)) return false;
    }
    if (doc.contains("consent")) {
        auto scope = r.Enter("consent");
        const auto& j = doc["consent"];
        if (!r.Object(j, {"latency", "formRequired", "privacyOptionsRequired", "updateError"}) ||
            !r.Seconds(j, "latency", s.consent.latency) ||
            !r.Bool(j, "formRequired", s.consent.formRequired) ||
            !r.Bool(j, "privacyOptionsRequired", s.consent.privacyOptionsRequired) ||
            !r.Text(j, "updateError", s.consent.updateError))
            return false;
    }
    if (doc.contains("analytics")) {
        auto scope = r.Enter("analytics");
        const auto& j = doc["analytics"];
        if (!r.Object(j, {"latency", "available", "availableAfterChecks", "unavailableStatus"}) ||
            !r.Seconds(j, "latency", s.analytics.latency) || !r.Bool(j, "available", s.analytics.available) ||
            !r.Int(j, "availableAfterChecks", s.analytics.availableAfterChecks))
            return false;
        // Checks are counted from 1, so 1 means the first check succeeds and 3 that two fail
        // before it. Zero names no check.
        if (s.analytics.availableAfterChecks < 1) {
            auto inner = r.Enter("availableAfterChecks");
            return r.Fail("must be 1 or more");
        }
        if (j.contains("unavailableStatus")) {
            std::string v;
            if (!r.Text(j, "unavailableStatus", v)) return false;
            auto inner = r.Enter("unavailableStatus");
            // The order matters: the comparison is meaningful only once parsing has filled in the
            // status. Available is refused because this value is what a failed check reports;
            // success is controlled by the "available" key.
            if (!ParseDependencyStatus(v, s.analytics.unavailableStatus) ||
                s.analytics.unavailableStatus == DependencyStatus::Available)
                return r.Fail("\"" + v + "\" is not an unavailable status");
        }
    }
    if (doc.contains("attribution")) {
        auto scope = r.Enter("attribution");
        const auto& j = doc["attribution"];
        if (!r.Object(j, {"latency", "conversion", "conversionData", "conversionError"}) ||
            !r.Seconds(j, "latency", s.attribution.latency) ||
            !r.Text(j, "conversion", s.attribution.conversion) ||
            !r.Text(j, "conversionData", s.attribution.conversionData) ||
            !r.Text(j, "conversionError", s.attribution.conversionError))
            return false;
        // Tested even when the key is absent, which the default "success" passes. The comparison
        // is exact, so "Success" is refused.
        const auto& c = s.attribution.conversion;
        if (c != "success" && c != "fail" && c != "none") {
            auto inner = r.Enter("conversion");
            return r.Fail("must be \"success\", \"fail\" or \"none\"");
        }
    }
    return true;
}

}  // namespace

// A function-local static is built on first use, so code running during static initialisation
// elsewhere can ask for settings without depending on the order of source files.
static SettingsFile<AdsSettings>& AdsSettingsFile() {
    static SettingsFile<AdsSettings> file("settings/ads.json", ReadAll);
    return file;
}

const AdsSettings& AdsSettings::Current() {
    return AdsSettingsFile().Current();
}
void AdsSettings::Set(const AdsSettings& settings) {
    AdsSettingsFile().Set(settings);
}
void AdsSettings::Reset() {
    Set(AdsSettings{});
}

bool AdsSettings::Parse(const std::string& jsonText, const std::string& fileName, AdsSettings& out,
                        std::string& error) {
    return AdsSettingsFile().Parse(jsonText, fileName, out, error);
}

bool AdsSettings::LoadFile(const std::filesystem::path& path, std::string& error) {
    return AdsSettingsFile().LoadFile(path, error);
}

}  // namespace tw
