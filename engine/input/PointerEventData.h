#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tw {

class GameObject;

// What a pointer callback receives. Positions are screen pixels (y up, origin bottom-left).
struct PointerEventData {
    int pointerId = -1;            // -1 the mouse, 0… touches and replayed pointers
    Vector2 position;              // now
    Vector2 pressPosition;         // where it went down
    Vector2 delta;                 // moved since the previous event of this pointer
    Vector3 worldPosition;         // position through the main camera (z 0)
    Ref<GameObject> pointerPress;  // the object that received the press (null when none did)
    Ref<GameObject> pointerEnter;  // the object under the pointer now
    bool dragging = false;         // moved past the drag threshold since the press
    bool overInterface = false;    // the interface, not the world, is under the pointer
    float pressTime = 0;           // unscaled seconds at the press
    int clickCount = 0;            // 1 on a click
};

}  // namespace tw
