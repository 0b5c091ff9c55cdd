/*
 * Returns the static clocks to their initial values for a fresh run; maximumDeltaTime is left as
 * set.
 */
#include "engine/core/Time.h"

namespace tw {

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    time = unscaledTime = fixedTime = 0;
    timeAsDouble = unscaledTimeAsDouble = 0;
    frameCount = 0;
    realtimeSinceStartup = 0;
    targetFrameRate = -1;
    vSyncCount = 0;
    inFixedTimeStep = false;
}

}  // namespace tw
