#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {

class SwipeDetector;
class Transform;

// What a tutorial holds back while a step waits for the player: taps on level objects (the main
// camera's pointer ray caster) and swipes (the hero's swipe detector). The detector is remembered
// the first time it is needed, because a switched-off detector can no longer be looked up.
class TutorialGestures {
public:
    void Switch(bool on);  // both
    void RayCaster(bool on);
    void Swipes(bool on);

private:
    SwipeDetector* Detector();
    Ref<SwipeDetector> swipe_;
};

// A tutorial step moves on only to the next one: true when `to` is `count` + 1 and was taken.
inline bool AdvanceStep(int32_t& count, int32_t to) {
    if (to != count + 1) return false;
    count = to;
    return true;
}

// World position of a scene reference, or of the hero when the reference is empty.
Vector3 PositionOf(const Transform* t);

}  // namespace tw
