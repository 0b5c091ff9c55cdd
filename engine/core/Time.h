#pragma once
#include <cstdint>

namespace tw {

// The engine's clocks, set by the main loop each frame; the game reads them and sets timeScale.
struct Time {
    static inline float deltaTime = 0;          // scaled seconds of this frame (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;          // 0 pauses the level; popups run on unscaled time
    static inline float time = 0;               // scaled seconds since start
    static inline float unscaledTime = 0;
    static inline float fixedTime = 0;
    static inline double timeAsDouble = 0;
    static inline double unscaledTimeAsDouble = 0;
    static inline int64_t frameCount = 0;
    static inline double realtimeSinceStartup = 0;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the fixed steps catch up on
    static inline int targetFrameRate = -1;              // -1: as fast as vsync allows
    static inline int vSyncCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace tw
