/*
 * Each request drops the slide in progress and starts a new one from wherever the target stands,
 * with the sound tied to that tween.
 */
#include "game/mechanisms/MovePossInOut.h"

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/mechanisms/TweenSound.h"

namespace tw {
void MovePossInOut::Awake() {
    _audioSource = GetComponent<AudioSource>();
}

void MovePossInOut::ChangInOutBool(bool t) {
    tween.Kill();
    if (!Target) return;
    const Vector2 to = t ? PossIn : PossOut;
    // The slide takes the full MoveTime whatever the distance, so turning back halfway runs
    // slower. Local z is driven to 0 as well.
    Tween* slide = Tweens::MoveLocal(Target->transform(), {to.x, to.y, 0}, MoveTime)->SetEase(Ease::Linear);
    SoundWhileRunning(slide, _audioSource);
    tween = slide;
}

void MovePossInOut::Reflect(TypeInfo<MovePossInOut>& t) {
    t.Field("PossIn", &MovePossInOut::PossIn)
        .Field("PossOut", &MovePossInOut::PossOut)
        .Field("Target", &MovePossInOut::Target)
        .Field("MoveTime", &MovePossInOut::MoveTime)
        .Op("ChangInOutBool", &MovePossInOut::ChangInOutBool);
}

REGISTER_COMPONENT(MovePossInOut);

}  // namespace tw
