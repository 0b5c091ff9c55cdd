#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

// Easing curves for tweens and keyframes. Each maps a fraction of time in [0, 1] to a fraction of
// the change (back and elastic overshoot, so the result may leave [0, 1]).
enum class Ease {
    Unset,  // the tween's default: OutQuad for tweens, Linear for sequences and keyframes
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Stepped,  // holds the start value until the end (keyframes that snap)
};

inline constexpr float kDefaultBackOvershoot = 1.70158f;

// The eased fraction of t (clamped to [0, 1]). Unset evaluates as Linear here; tweens resolve their
// own default before calling this. `overshoot` shapes the back curves only.
float EaseValue(Ease ease, float t, float overshoot = kDefaultBackOvershoot);

// Names as content writes them ("OutBack", "Linear"); false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);
const char* EaseName(Ease ease);
// Every name with its value, in declaration order.
const std::vector<std::pair<std::string, int>>& EaseNameTable();

}  // namespace tw
