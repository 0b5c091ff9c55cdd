#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"

namespace tw {

// How the stand-in remote configuration behaves, from content/settings/remote.json (or --remote FILE):
// how long a fetch and an activation take, how a fetch ends, and the values the server holds.
struct RemoteConfigBehaviour {
    float latency = 0.5f;          // seconds from a fetch to its answer
    float activateLatency = 0.1f;  // seconds an activation takes
    // "success", "error" (no network, server error), "throttled", "cancelled" or "pending" (the answer
    // never comes within the run).
    std::string fetch = "success";
    int throttleSeconds = 3600;              // how long a throttled fetch keeps the next one away
    std::map<std::string, std::string> values;  // the server's parameters, as text

    static const RemoteConfigBehaviour& Current();
    static void Set(const RemoteConfigBehaviour& behaviour);
    static bool LoadFile(const std::filesystem::path& path, std::string& error);
    static bool Parse(const std::string& jsonText, const std::string& fileName, RemoteConfigBehaviour& out,
                      std::string& error);
    static void Reset();  // the defaults, and no file read (tests)
};

enum class FetchTaskStatus { Completed, Faulted, Canceled };
enum class LastFetchStatus { None, Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One parameter as the service hands it out: text underneath, read as the type the caller wants.
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::StaticValue;
    int64_t LongValue() const;    // 0 when the text is not a whole number
    bool BooleanValue() const;    // "true"/"1"/"yes"/"on" (any case) are true, everything else false
    const std::string& StringValue() const { return text; }
};

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::None;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    DateTime throttledEndTime;
    DateTime fetchTime;  // of the last successful fetch
};

// Stand-in for the remote-configuration SDK: in-app defaults, a fetch that answers on the main loop
// after its latency (or fails as the behaviour says), and an activation that makes the fetched values
// the ones read. Activated values are kept in "remote_config.json" of the data folder, as the real
// SDK keeps them on the device, so a launch without network reads what the last activation gave.
class RemoteConfig : public EngineSystem {
public:
    static constexpr const char* FileName = "remote_config.json";
    static constexpr const char* Source = "remote_config";  // its records in the event table

    RemoteConfig();
    ~RemoteConfig() override;
    static RemoteConfig& Get() { return Engine::Get().System<RemoteConfig>(); }

    void SetDefaults(std::map<std::string, std::string> defaults);
    // cacheExpiration 0 always asks the server; more reuses a fetch that young.
    void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done);
    // Makes the last fetched values active; done(true) when they changed anything.
    void ActivateAsync(std::function<void(bool)> done);

    // The active remote value, else the in-app default, else an empty static value.
    ConfigValue GetValue(std::string_view key) const;
    const ConfigInfo& Info() const { return info_; }

    // Typed text of a default, as the SDK's default table takes it.
    static std::string DefaultText(int64_t value) { return std::to_string(value); }
    static std::string DefaultText(bool value) { return value ? "true" : "false"; }

private:
    void LoadActive();
    void SaveActive() const;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    bool hasFetched_ = false;
    ConfigInfo info_;
    std::filesystem::path path_;  // empty: nothing kept between runs
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tw
