#pragma once
#include "engine/core/Math.h"

namespace tw {

// The continuity rule of the driven parts' boolean requests: the first request is always served,
// later ones only when the value changes. True when t repeats the last served request and is to be
// ignored; otherwise records t as served.
inline bool RepeatsLastRequest(bool t, bool& isClick, bool& isFirtClick) {
    if (t == isClick && isFirtClick) return true;
    isFirtClick = true;
    isClick = t;
    return false;
}

// An angle read back from a transform, in (−180, 180]: a reading above 180 has 360 subtracted.
inline float SignedDegrees(float degrees) {
    const float r = Mathf::Repeat360(degrees);
    return r > 180.0f ? r - 360.0f : r;
}

}  // namespace tw
