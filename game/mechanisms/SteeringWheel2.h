#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

class RectTransform;
struct PointerEventData;

// An on-screen wheel on the interface: held and turned by the finger up to ±maximumSteeringAngle,
// it springs back to 0 when let go. Other parts read GetAngle or GetClampedValue.
class SteeringWheel2 : public Behaviour {
public:
    Ref<GameObject> UI_Element;      // the interface graphic that is the wheel
    RectTransform* rectT = nullptr;  // taken when first active
    Vector2 centerPoint;             // the wheel's centre in screen pixels, taken at each press
    float maximumSteeringAngle = 200;
    float wheelReleasedSpeed = 200;  // degrees a second on the way back
    float wheelAngle = 0;            // degrees, 0 at rest, positive turned clockwise
    float wheelPrevAngle = 0;
    bool wheelBeingHeld = false;

    float GetAngle() const { return wheelAngle; }
    float GetClampedValue() const { return maximumSteeringAngle == 0 ? 0 : wheelAngle / maximumSteeringAngle; }

    // The finger, in screen pixels, for code and tests.
    void Press(Vector2 screen);
    void DragTo(Vector2 screen);
    void Release(Vector2 screen);

    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<SteeringWheel2>& t);

private:
    float AngleFromUp(Vector2 screen) const;
};

}  // namespace tw
