#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// Rattles `Bar`'s rotation for a moment, as a warning or a knock.
class ShakeController : public Behaviour {
public:
    Ref<GameObject> Bar;
    float Time = 0.2f;    // seconds of a shake
    float Streng = 1;     // strength, degrees
    TweenHandle barTween;
    Ref<AudioSource> audioSource;  // may be absent

    void Change();

    static void Reflect(TypeInfo<ShakeController>& t);
};

}  // namespace tw
