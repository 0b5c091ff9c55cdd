/*
 * Turns TargetAngle to one of two z angles with a sound and an elastic ease; a new call replaces
 * the turn under way.
 */
#include "game/controls/SnapPointer.h"

#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void ButtonLookLv23::ChangeAngleDone(bool t) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->touch_Voluang, 1, false);
    tweenAngle.Kill();
    if (!TargetAngle) return;
    // The turn starts from the present angle, and x and y are driven to 0 along with it.
    // OutElastic swings past the mark before settling on it.
    tweenAngle = Tweens::LocalRotate(TargetAngle->transform(), {0, 0, t ? Angle1 : Angle2}, timeMove)
                     ->SetEase(Ease::OutElastic);
}

void ButtonLookLv23::Reflect(TypeInfo<ButtonLookLv23>& t) {
    t.Field("Angle1", &ButtonLookLv23::Angle1)
        .Field("Angle2", &ButtonLookLv23::Angle2)
        .Field("timeMove", &ButtonLookLv23::timeMove)
        .Field("TargetAngle", &ButtonLookLv23::TargetAngle)
        .Op("ChangeAngleDone", &ButtonLookLv23::ChangeAngleDone);
}

REGISTER_COMPONENT(ButtonLookLv23);

}  // namespace tw
