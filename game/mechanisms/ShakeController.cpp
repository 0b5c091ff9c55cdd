/*
 * Shakes Bar's rotation with a linear tween and attaches the sound to that tween. barTween keeps
 * the handle so the next call can end it.
 */
#include "game/mechanisms/ShakeController.h"

#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/mechanisms/TweenSound.h"

namespace tw {

void ShakeController::Change() {
    // Ends the earlier shake first, so repeated calls do not leave two tweens rotating Bar.
    barTween.Kill();
    if (!Bar) return;
    Tween* shake = Tweens::ShakeRotation(Bar->transform(), Time, Streng, 10, 90, true)->SetEase(Ease::Linear);
    SoundWhileRunning(shake, audioSource);
    barTween = shake;
}

void ShakeController::Reflect(TypeInfo<ShakeController>& t) {
    t.Field("Bar", &ShakeController::Bar)
        .Field("Time", &ShakeController::Time)
        .Field("Streng", &ShakeController::Streng)
        .Field("audioSource", &ShakeController::audioSource)
        .Op("Change", &ShakeController::Change);
}

REGISTER_COMPONENT(ShakeController);

}  // namespace tw
