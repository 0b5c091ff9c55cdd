#pragma once
#include "engine/core/Math.h"

namespace tw {

class Camera;
class RectTransform;

// Conversions between the screen, interface rectangles and the game world. An interface object's
// world position is its screen position (pixels, origin bottom-left); the world is reached through
// a camera, the main one unless told: a puzzle piece flies from its place in the level to the top
// bar's icon by turning the icon's position into a world point.
class UiSpace {
public:
    // The screen point in the rectangle's local space (origin at its pivot). False when the
    // rectangle is scaled to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);

    // The world point (z 0) shown at an interface position; the position itself without a camera.
    static Vector3 InterfaceToWorld(Vector3 interfacePosition, const Camera* camera = nullptr);
    // The interface position (screen pixels, z 0) where a world point shows.
    static Vector3 WorldToInterface(Vector3 worldPosition, const Camera* camera = nullptr);
};

}  // namespace tw
