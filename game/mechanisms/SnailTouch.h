#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

class FlagController;

// A tap-to-target area: every press sends the tapped world x and y to a creature and plants the
// destination flag on the surface below (or above, or beside) the tap.
class SnailTouch : public Behaviour {
public:
    Ref<FlagController> flagController;  // may be absent
    WiredEvent<float> clickEventMoveX;   // tapped world x
    WiredEvent<float> clickEventMoveY;   // tapped world y
    bool IsWallTop = false;              // the vertical probe runs upward: the target is a ceiling
    bool IsWallRight = false;  // the horizontal probe runs rightward: the target is a wall on the right
    Vector2 positionColider;   // world centre of the area's box, when created
    Vector2 sizeColider;       // half the box's size

    void Awake() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    // A press at this world point.
    void PressAt(Vector2 world);
    static void Reflect(TypeInfo<SnailTouch>& t);
};

}  // namespace tw
