#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

// A pointer that snaps, with a springy overshoot, to one of two marks.
class ButtonLookLv23 : public Behaviour {
public:
    float Angle1 = 0;       // z angle for true, degrees
    float Angle2 = 0;       // z angle for false, degrees
    float timeMove = 0.2f;  // seconds
    TweenHandle tweenAngle;
    Ref<GameObject> TargetAngle;  // what turns

    void ChangeAngleDone(bool t);
    static void Reflect(TypeInfo<ButtonLookLv23>& t);
};

}  // namespace tw
