#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;
class Rigidbody2D;
class TankChain;

// A cart the hero climbs into: it runs to PossMoveX, tips forward and throws the hero out ahead of it.
class CartLv25 : public Behaviour {
public:
    static constexpr float RunSeconds = 1.5f;
    static constexpr float WheelSeconds = 4;
    static constexpr float TipAngle = -73;  // degrees about the cart's origin (its front foot)

    Ref<Rigidbody2D> body;         // the cart's body, looked up when created
    Ref<GameObject> Cart;          // the seat the hero rides in
    float PossMoveX = 0;           // local x of the end of the run
    TweenHandle barTween;          // the run
    Ref<TankChain> tankChain;      // a conveyor stopped when the cart sets off; may be absent
    Ref<GameObject> CartWheel1;
    Ref<GameObject> CartWheel2;
    Ref<AudioSource> audioSource;  // the rolling sound, on this object

    Sequence MoveCart();
    bool Carrying() const { return carrying_; }

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<CartLv25>& t);

private:
    bool carrying_ = false;  // a ride has begun: the cart takes the hero once
};

}  // namespace tw
