#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace tw {

template <class T>
class TypeInfo;
class Camera;
class Collider2D;
class GameObject;

// Lets the pointer reach colliders in the world through the camera on the same object. The game
// switches it off while a tutorial waits for one gesture or the hero celebrates.
class PhysicsRaycaster2D : public Behaviour {
public:
    // Layers whose colliders take taps (bits; everything by default).
    uint32_t eventMask = 0xffffffffu;

    // The collider objects under a screen point, topmost first: higher sorting layer and order of
    // the renderer on the collider's object (or its nearest parent with one), then nearer the camera.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    GameObject* Raycast(Vector2 screenPoint) const;
    Camera* eventCamera() const;

    static void Reflect(TypeInfo<PhysicsRaycaster2D>& t);
};

}  // namespace tw
