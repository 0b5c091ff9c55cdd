#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// A press of four bars moved up and down in patterns from where they stood when first active.
class GameControlerLv266 : public Behaviour {
public:
    Ref<GameObject> Bar1, Bar2, Bar3, Bar4;
    Vector3 DefaultPossBar1, DefaultPossBar2, DefaultPossBar3, DefaultPossBar4;
    Ref<AudioSource> audioSource;  // the motor, on this object
    TweenHandle barTween1, barTween2, barTween3, barTween4;
    float MoveTime = 0.5f;         // seconds of each move

    void Auto1();  // Bar2 −0.5, Bar3 +0.5
    void Auto2();  // Bar1 −0.5, Bar3 +1.5
    void Auto3();  // Bar2 −1.5, Bar4 +0.5
    void Auto4();  // Bar1 +1.0, Bar4 −0.5
    void Default();  // every bar back

    void Awake() override;
    void Start() override;
    static void Reflect(TypeInfo<GameControlerLv266>& t);

private:
    // Moves bar n (1-4) to its recorded y plus `rise`; the first bar of a pattern stops the motor.
    void MoveBar(int n, float rise, bool first);
};

}  // namespace tw
