#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/ServiceTypes.h"

namespace tw {

// How the stand-in services behave: how often ads fill, how slow and how they fail, whether rewards
// are earned, whether analytics is usable. Read from content/settings/ads.json (or the file given
// with --ads); every draw comes from generators seeded by `seed`, so a run repeats exactly.
struct AdKindBehaviour {
    float fillRate = 1.0f;                            // share of loads that succeed, 0…1
    float latencyMin = 0.5f, latencyMax = 1.0f;       // seconds from a load to its answer
    std::vector<AdError> failures{{204, "No fill"}};  // one is picked when a load fails
    float displayFailRate = 0.0f;                     // share of shows that fail to display
    AdError displayFailure{-23, "Ad failed to display"};
    float rewardRate = 1.0f;                         // share of rewarded shows that earn the reward
    float revenueMin = 0.0005f, revenueMax = 0.02f;  // currency units per impression
    float countdown = 5.0f;                          // seconds a full-screen ad stays before it can close
};

struct AdNetworkBehaviour {
    float initLatency = 0.5f;                             // seconds until the SDK reports itself initialised
    bool initFails = false;                               // the SDK never initialises (every load then fails)
    std::vector<std::string> sources{"StandInExchange"};  // ad sources that fill, reported with revenue
    std::array<AdKindBehaviour, kAdKindCount> kinds{};
    const AdKindBehaviour& Of(AdKind kind) const { return kinds[static_cast<int>(kind)]; }
    AdKindBehaviour& Of(AdKind kind) { return kinds[static_cast<int>(kind)]; }
};

// Whether a full-screen placeholder closes by itself when its countdown ends.
enum class AutoClose { Never, Headless, Always };

struct ConsentBehaviour {
    float latency = 0.3f;
    bool formRequired = false;            // the consent form must be shown at the first update of a run
    bool privacyOptionsRequired = false;  // the privacy options entry point must be offered
    std::string updateError;              // non-empty: the consent update fails with this message
};

struct AnalyticsBehaviour {
    float latency = 0.2f;          // seconds a dependency check takes
    bool available = true;         // false: every check reports `unavailableStatus`
    int availableAfterChecks = 1;  // the check of this number (1 = the first) is the first to succeed
    DependencyStatus unavailableStatus = DependencyStatus::UnavailableOther;
};

struct AttributionBehaviour {
    float latency = 1.0f;  // seconds from the start to the conversion callback
    // "success", "fail" or "none": which conversion callback the start brings.
    std::string conversion = "success";
    std::string conversionData = R"({"af_status":"Organic","is_first_launch":"true"})";
    std::string conversionError = "conversion data unavailable";
};

struct AdsSettings {
    uint32_t seed = 1;
    bool device = true;  // false: behave as a development desktop, where the game shows no ads
    AutoClose autoClose = AutoClose::Headless;
    AdNetworkBehaviour mediation;
    AdNetworkBehaviour direct;
    ConsentBehaviour consent;
    AnalyticsBehaviour analytics;
    AttributionBehaviour attribution;

    // The settings of this run: what Set or LoadFile gave, else content/settings/ads.json if it exists
    // (read once), else the defaults above.
    static const AdsSettings& Current();
    static void Set(const AdsSettings& settings);
    // Keys the file leaves out keep their defaults. On a bad file nothing changes and error names the
    // file and the key.
    static bool LoadFile(const std::filesystem::path& path, std::string& error);
    static bool Parse(const std::string& jsonText, const std::string& fileName, AdsSettings& out,
                      std::string& error);
    static void Reset();  // the defaults, and no file read (tests)
};

}  // namespace tw
