/*
 * Simulates a remote parameter service with three maps: in-app defaults, values fetched but not
 * yet in use, and active values. A fetch fills only the second map; an activation copies it over
 * the active one and saves that to disk if it differs; lookups try the active map first, then the
 * defaults. Callers have to wait for the fetch answer before activating, or the new values stay
 * unused. Timing and outcome come from the shared behaviour settings, and answers arrive through
 * ServiceLoop, possibly after the object is gone.
 */
#include "engine/services/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/EventTable.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/SettingsReader.h"
#include "engine/store/KeyValueStore.h"

namespace tw {
namespace {

const char* const kFetchOutcomes[] = {"success", "error", "throttled", "cancelled", "pending"};

bool ReadBehaviour(SettingsReader& r, const nlohmann::json& j, RemoteConfigBehaviour& b) {
    if (!r.Object(j, {"latency", "activateLatency", "fetch", "throttleSeconds", "values"})) return false;
    if (!r.Seconds(j, "latency", b.latency) || !r.Seconds(j, "activateLatency", b.activateLatency) ||
        !r.Text(j, "fetch", b.fetch) || !r.Int(j, "throttleSeconds", b.throttleSeconds))
        return false;
    // FetchAsync treats an outcome it does not know as an error, so a misspelt name has to be
    // caught here.
    if (std::find(std::begin(kFetchOutcomes), std::end(kFetchOutcomes), b.fetch) == std::end(kFetchOutcomes)) {
        auto scope = r.Enter("fetch");
        return r.Fail("expected one of success, error, throttled, cancelled, pending, got \"" + b.fetch + "\"");
    }
    if (b.throttleSeconds < 0) {
        auto scope = r.Enter("throttleSeconds");
        return r.Fail("must be 0 or more");
    }
    // Values are stored as the text that ConfigValue later reads, so true becomes "true" and 20
    // becomes "20". A fraction such as 1.5, a null, a list or a nested object fails the read.
    if (j.contains("values")) {
        auto scope = r.Enter("values");
        const auto& values = j["values"];
        if (!values.is_object()) return r.Fail("expected an object of parameter names to values");
        for (auto& [key, v] : values.items()) {
            auto item = r.Enter(key);
            if (v.is_boolean())
                b.values[key] = RemoteConfig::DefaultText(v.get<bool>());
            else if (v.is_number_integer())
                b.values[key] = RemoteConfig::DefaultText(v.get<int64_t>());
            else if (v.is_string())
                b.values[key] = v.get<std::string>();
            else
                return r.Fail(std::string("expected true/false, a whole number or text, got ") + v.type_name());
        }
    }
    return true;
}

SettingsFile<RemoteConfigBehaviour>& BehaviourFile() {
    static SettingsFile<RemoteConfigBehaviour> file("settings/remote.json", ReadBehaviour);
    return file;
}

}  // namespace

const RemoteConfigBehaviour& RemoteConfigBehaviour::Current() { return BehaviourFile().Current(); }
void RemoteConfigBehaviour::Set(const RemoteConfigBehaviour& behaviour) { BehaviourFile().Set(behaviour); }
void RemoteConfigBehaviour::Reset() { Set(RemoteConfigBehaviour{}); }
bool RemoteConfigBehaviour::LoadFile(const std::filesystem::path& path, std::string& error) {
    return BehaviourFile().LoadFile(path, error);
}
bool RemoteConfigBehaviour::Parse(const std::string& jsonText, const std::string& fileName,
                                  RemoteConfigBehaviour& out, std::string& error) {
    return BehaviourFile().Parse(jsonText, fileName, out, error);
}

// from_chars takes no leading spaces or plus sign, and the whole text must be used up: "-5" gives
// -5, while "12.5", "12abc", empty text and numbers beyond 64 bits give 0.
int64_t ConfigValue::LongValue() const {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && p == end ? v : 0;
}

bool ConfigValue::BooleanValue() const {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

RemoteConfig::RemoteConfig() {
    // With no open store path_ stays empty, and both loading and saving do nothing. The path is
    // set only here, so the store has to be open before this object is built for values to
    // persist.
    if (KeyValueStore::Current().IsOpen()) path_ = KeyValueStore::Current().FilePath().parent_path() / FileName;
    LoadActive();
}

RemoteConfig::~RemoteConfig() { *alive_ = false; }

void RemoteConfig::LoadActive() {
    std::error_code ec;
    if (path_.empty() || !std::filesystem::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("active") || !doc["active"].is_object()) {
        Log::Warning("Remote configuration: " + path_.string() + " is not readable; starting from the defaults");
        return;
    }
    for (auto& [key, v] : doc["active"].items())
        if (v.is_string()) active_[key] = v.get<std::string>();
}

void RemoteConfig::SaveActive() const {
    if (path_.empty()) return;
    nlohmann::json doc = {{"active", active_}};
    // The text goes to a neighbouring file first, so a write that fails here returns with the
    // previous file untouched. The inner block closes the stream before the rename.
    auto temp = path_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out) {
            Log::Warning("Remote configuration: cannot write " + temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path_, ec);
    if (ec) Log::Warning("Remote configuration: cannot replace " + path_.string() + ": " + ec.message());
}

void RemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }

void RemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done) {
    const RemoteConfigBehaviour& b = RemoteConfigBehaviour::Current();
    const DateTime now = Clock::Now();
    // Reuse needs the last fetch to have succeeded: after a failure, or while one is pending, a
    // new fetch starts whatever the age. With an expiration of 60, values fetched 59 seconds ago
    // are reused, but at 60 they are not. This path adds no event record.
    if (info_.lastFetchStatus == LastFetchStatus::Success && cacheExpirationSeconds > 0 &&
        SecondsBetween(info_.fetchTime, now) < cacheExpirationSeconds) {
        ServiceLoop::Get().Post([alive = std::weak_ptr<bool>(alive_), done] {
            if (!alive.expired() && done) done(FetchTaskStatus::Completed);
        });
        return;
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    if (b.fetch == "pending") return;  // the answer never comes in this run
    std::weak_ptr<bool> alive = alive_;
    // The behaviour is captured by copy, so settings changed during the wait do not alter this
    // answer. The weak pointer expires with the object, and the check must come before a member is
    // touched.
    ServiceLoop::Get().PostAfter(b.latency, [this, alive, done, b] {
        if (alive.expired()) return;
        const DateTime at = Clock::Now();
        FetchTaskStatus task = FetchTaskStatus::Completed;
        if (b.fetch == "success") {
            fetched_ = b.values;
            hasFetched_ = true;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTime = at;
        } else if (b.fetch == "throttled") {
            task = FetchTaskStatus::Faulted;
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            info_.throttledEndTime = at.AddSeconds(b.throttleSeconds);
        } else if (b.fetch == "cancelled") {
            task = FetchTaskStatus::Canceled;
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Invalid;
        } else {
            task = FetchTaskStatus::Faulted;
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
        }
        // Indexed by the FetchTaskStatus value, so the order must match the enum.
        static const char* const kTaskNames[] = {"completed", "faulted", "canceled"};
        EventTable::Get().Record(Source, "fetch", {{"task", kTaskNames[static_cast<int>(task)]}});
        if (done) done(task);
    });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    std::weak_ptr<bool> alive = alive_;
    // Fetched values are looked at when this runs, not at the call: with the default delays of 0.5
    // and 0.1 seconds, an activation started together with the first fetch finds nothing new and
    // reports false.
    ServiceLoop::Get().PostAfter(RemoteConfigBehaviour::Current().activateLatency, [this, alive, done] {
        if (alive.expired()) return;
        bool changed = false;
        if (hasFetched_) {
            // The comparison must precede the assignment, or changed would always be false. The
            // whole map is replaced, so a parameter the server dropped falls back to its default.
            changed = active_ != fetched_;
            active_ = fetched_;
            hasFetched_ = false;
            if (changed) SaveActive();
        }
        EventTable::Get().Record(Source, "activate", {{"changed", changed ? 1 : 0}});
        if (done) done(changed);
    });
}

// An active value wins even when its text is empty. An unknown key yields empty text, which reads
// as 0 and false.
ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    const std::string k(key);
    if (auto it = active_.find(k); it != active_.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults_.find(k); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
    return {};
}

}  // namespace tw
