#pragma once
#include "engine/core/Math.h"

namespace tw {

// One raw input event, before routing. Pointer positions are screen pixels (see Screen.h).
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Pause, Resume };
    Kind kind = Kind::PointerMove;
    int pointerId = 0;  // -1 the mouse, 0… touches and replayed pointers
    Vector2 position;
};

// Polling of the pointer, as of this frame's input phase: drags that follow the finger read it every
// frame. Button 0 is the primary pointer: the left mouse button or any touch.
class Input {
public:
    static bool GetMouseButton(int button);
    // Pressed or released during this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Where the pointer was last seen, screen pixels (z 0).
    static Vector3 mousePosition();
    // Pointers held down now.
    static int touchCount();

    // Hands an event to the next input phase (windows, replays, tests).
    static void Queue(const InputEvent& event);
    static void PointerDown(Vector2 position, int pointerId = 0) {
        Queue({InputEvent::Kind::PointerDown, pointerId, position});
    }
    static void PointerMove(Vector2 position, int pointerId = 0) {
        Queue({InputEvent::Kind::PointerMove, pointerId, position});
    }
    static void PointerUp(Vector2 position, int pointerId = 0) {
        Queue({InputEvent::Kind::PointerUp, pointerId, position});
    }
};

}  // namespace tw
