#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace tw {

// The game's one random source. Headless runs seed it so they repeat exactly.
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);       // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();                                      // 0…1
    static Vector2 insideUnitCircle();
};

}  // namespace tw
