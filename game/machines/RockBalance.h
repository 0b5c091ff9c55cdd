#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"
#include "engine/reflect/Prefab.h"

namespace tw {

// A balance beam with a pipe over each pan: each button drops a rock into its pan (eight at most),
// and the beam tilts 3° for each rock the one pan has more than the other, a moment after it lands.
class BaseMachineLv20 : public Behaviour {
public:
    static constexpr int MaxRocks = 8;
    static constexpr float DegreesPerRock = 3;
    static constexpr float TiltDelay = 0.7f;    // seconds: the rock falls first
    static constexpr float TiltSeconds = 0.5f;

    Ref<GameObject> Bar_Machine;  // the beam
    Ref<GameObject> Pipe1;        // where the left pan's rocks appear
    Ref<GameObject> Pipe2;        // and the right pan's
    Prefab Rock;
    int CountRock1 = 0;
    int CountRock2 = 0;
    Vector3 StartAngle;           // the beam's x and y turns, kept while it tilts
    TweenHandle tweenAngle;

    void ButtonR1() { DropRock(1); }
    void ButtonR2() { DropRock(2); }

    static void Reflect(TypeInfo<BaseMachineLv20>& t);

private:
    void DropRock(int pan);
};

}  // namespace tw
