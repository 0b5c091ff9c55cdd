/*
 * Evaluates easing curves and converts between Ease values and their names. EaseValue clamps the
 * time and then picks a formula; the power and bounce families share small helpers, and the other
 * bounce forms are mirrored from OutBounce. The name table is built once on first use, and both
 * name lookups rely on its order matching the enum's.
 */
#include "engine/flow/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace tw {
namespace {

// Four parabolas of equal steepness, each shifted to its own low point and raised so that
// neighbours meet at 1. For t = 0.5 the second applies: t becomes about -0.0455, and the result is
// 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float PowIn(float t, int p) {
    return std::pow(t, static_cast<float>(p));
}
float PowOut(float t, int p) {
    return 1 - std::pow(1 - t, static_cast<float>(p));
}
// The factor 2^(p-1) makes the halves meet at 0.5. For p = 3 and t = 0.5, the first formula gives
// 4 * 0.125 = 0.5, and the second also gives 0.5.
float PowInOut(float t, int p) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(p - 1)) * std::pow(t, static_cast<float>(p))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(p)) / 2;
}

}  // namespace

float EaseValue(Ease ease, float t, float s) {
    // The formulas below need this range; the circular ones would otherwise take the square root
    // of a negative number.
    t = Mathf::Clamp01(t);
    constexpr float pi = Mathf::PI;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::Stepped:
            return t >= 1 ? 1.0f : 0.0f;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InQuad:
            return PowIn(t, 2);
        case Ease::OutQuad:
            return PowOut(t, 2);
        case Ease::InOutQuad:
            return PowInOut(t, 2);
        case Ease::InCubic:
            return PowIn(t, 3);
        case Ease::OutCubic:
            return PowOut(t, 3);
        case Ease::InOutCubic:
            return PowInOut(t, 3);
        case Ease::InQuart:
            return PowIn(t, 4);
        case Ease::OutQuart:
            return PowOut(t, 4);
        case Ease::InOutQuart:
            return PowInOut(t, 4);
        case Ease::InQuint:
            return PowIn(t, 5);
        case Ease::OutQuint:
            return PowOut(t, 5);
        case Ease::InOutQuint:
            return PowInOut(t, 5);
        case Ease::InExpo:
            // 2^-10 is about 0.001, not 0, so the start is returned exactly.
            return t == 0 ? 0.0f : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // Dips below zero before rising: with the default overshoot, t = 0.5 gives about 0.338
            // - 0.425 = -0.088.
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half covers only half of the change, which would shrink the dip. The larger s2
            // keeps it near 10% for the default overshoot.
            float s2 = s * 1.525f;
            return t < 0.5f ? (4 * t * t * ((s2 + 1) * 2 * t - s2)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
        }
        case Ease::InElastic: {
            // At t = 0 the formula leaves about -0.0005, so both ends are returned exactly.
            if (t == 0 || t == 1) return t;
            constexpr float c4 = 2 * pi / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            if (t == 0 || t == 1) return t;
            constexpr float c4 = 2 * pi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            constexpr float c5 = 2 * pi / 4.5f;
            // Both halves reach 0.5 in the middle, where the sine's angle is -90 degrees.
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        }
        case Ease::InBounce:
            // OutBounce turned around in time and value: t = 0.5 gives 1 - 0.7656 = 0.2344.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at double speed and half height: t = 0.25 gives (1 -
            // 0.7656) / 2, about 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then acts as linear.
    return t;
}

const std::vector<std::pair<std::string, int>>& EaseNameTable() {
    static const std::vector<std::pair<std::string, int>> table = [] {
        const char* names[] = {
            "Unset",        "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",
            "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart",
            "InQuint",      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",
            "OutCirc",      "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic",
            "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce", "Stepped"};
        std::vector<std::pair<std::string, int>> t;
        // A name's position becomes its enum value, so a new Ease needs its name at the same place
        // in this list.
        for (int i = 0; i < static_cast<int>(std::size(names)); ++i) t.emplace_back(names[i], i);
        return t;
    }();
    return table;
}

// The match is exact, including case. `out` is left untouched when the name is unknown.
bool EaseFromName(std::string_view name, Ease& out) {
    for (auto& [n, v] : EaseNameTable())
        if (n == name) {
            out = static_cast<Ease>(v);
            return true;
        }
    return false;
}

// The pointer refers to the static table, so callers need not copy or free it.
const char* EaseName(Ease ease) {
    auto& t = EaseNameTable();
    int i = static_cast<int>(ease);
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i].first.c_str() : "?";
}

}  // namespace tw
