#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// Slides `Target` between two local points; every request moves, even to where it stands.
class MovePossInOut : public Behaviour {
public:
    Vector2 PossIn;   // local position for true
    Vector2 PossOut;  // local position for false
    Ref<GameObject> Target;
    float MoveTime = 0.2f;  // seconds per slide
    TweenHandle tween;
    Ref<AudioSource> _audioSource;  // the sliding sound; may be absent

    void ChangInOutBool(bool t);

    void Awake() override;
    static void Reflect(TypeInfo<MovePossInOut>& t);
};

}  // namespace tw
