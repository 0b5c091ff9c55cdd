#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "engine/services/AdsSettings.h"

namespace tw {

// The chance part of a stand-in ad network: latencies, fills, failures, rewards and revenue, drawn in
// request order from one generator per network, so the same settings and seed give the same run.
class AdDraws {
public:
    explicit AdDraws(uint32_t seed) : rng_(seed) {}
    float Latency(const AdKindBehaviour& k) { return Between(k.latencyMin, k.latencyMax); }
    bool Chance(float rate) { return rate >= 1.0f || (rate > 0.0f && Between(0.0f, 1.0f) < rate); }
    const AdError& Failure(const AdKindBehaviour& k) {
        return k.failures[std::uniform_int_distribution<size_t>(0, k.failures.size() - 1)(rng_)];
    }
    double Revenue(const AdKindBehaviour& k) { return Between(k.revenueMin, k.revenueMax); }
    std::string Source(const AdNetworkBehaviour& n) {
        if (n.sources.empty()) return "StandInExchange";
        return n.sources[std::uniform_int_distribution<size_t>(0, n.sources.size() - 1)(rng_)];
    }

private:
    float Between(float a, float b) {
        if (b <= a) return a;
        return std::uniform_real_distribution<float>(a, b)(rng_);
    }
    std::mt19937 rng_;
};

}  // namespace tw
