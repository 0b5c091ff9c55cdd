/*
 * Turns finger events on an interface graphic into a wheel angle and draws that angle each frame.
 * Start wires the graphic's EventTrigger to Press, DragTo and Release, which work in screen pixels
 * and leave the transform to Update. Press has to come before DragTo, as it sets the centre and
 * the angle from which the drag measures its change.
 */
#include "game/mechanisms/SteeringWheel2.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"

namespace tw {
namespace {
constexpr float kDeadZonePixels = 20;  // touches this close to the centre turn nothing
}

void SteeringWheel2::Start() {
    GameObject* element = UI_Element ? UI_Element.Get() : gameObject();
    rectT = element->GetComponent<RectTransform>();
    EventTrigger* trigger = element->GetComponent<EventTrigger>();
    if (!trigger) trigger = element->AddComponent<EventTrigger>();
    Ref<SteeringWheel2> self(this);
    trigger->pointerDown.push_back([self](const PointerEventData& e) {
        if (self) self->Press(e.position);
    });
    trigger->drag.push_back([self](const PointerEventData& e) {
        if (self) self->DragTo(e.position);
    });
    trigger->pointerUp.push_back([self](const PointerEventData& e) {
        if (self) self->Release(e.position);
    });
}

float SteeringWheel2::AngleFromUp(Vector2 screen) const {
    const Vector2 d = screen - centerPoint;
    if (d.magnitude() < 1e-6f) return 0;
    return Vector2::Angle({0, 1}, d);
}

void SteeringWheel2::Press(Vector2 screen) {
    wheelBeingHeld = true;
    if (rectT) {
        const Rect r = rectT->ScreenRect();
        centerPoint = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    wheelPrevAngle = AngleFromUp(screen);
}

void SteeringWheel2::DragTo(Vector2 screen) {
    const float a = AngleFromUp(screen);
    if (Vector2::Distance(screen, centerPoint) > kDeadZonePixels) {
        // The angle from up has no sign: turning clockwise makes it grow right of the centre and
        // shrink left of it. Going from 80 to 90 on the right adds 10, and so does going from 90
        // to 80 on the left.
        if (screen.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
        wheelAngle = Mathf::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    }
    // Updated in the dead zone too, so the wheel does not jump when the finger leaves it.
    wheelPrevAngle = a;
}

void SteeringWheel2::Release(Vector2 screen) {
    DragTo(screen);
    wheelBeingHeld = false;
}

void SteeringWheel2::Update() {
    if (!wheelBeingHeld && !Mathf::Approximately(wheelAngle, 0)) {
        // At 200 degrees a second and a 0.02 s frame the step is 4: 10 goes to 6, then to 2, and
        // the last 2 becomes exactly 0 instead of swinging past it.
        const float step = wheelReleasedSpeed * Time::deltaTime;
        wheelAngle = std::fabs(wheelAngle) <= step ? 0 : wheelAngle - Mathf::Sign(wheelAngle) * step;
    }
    GameObject* element = UI_Element ? UI_Element.Get() : gameObject();
    element->transform()->SetLocalEulerAngles({0, 0, -wheelAngle});
}

void SteeringWheel2::Reflect(TypeInfo<SteeringWheel2>& t) {
    t.Field("UI_Element", &SteeringWheel2::UI_Element)
        .Field("maximumSteeringAngle", &SteeringWheel2::maximumSteeringAngle)
        .Field("wheelReleasedSpeed", &SteeringWheel2::wheelReleasedSpeed);
}

REGISTER_COMPONENT(SteeringWheel2);

}  // namespace tw
