#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class BoxCollider2D;
class PointEffector2D;
class RotationAngleController;

// A fan whose wind holds the hero dizzy where it stands (Stun) until it walks out of it or the fan
// stops. The wind trigger sits on the fan's own object.
class FanLv8 : public Behaviour {
public:
    Ref<GameObject> FxFan;              // the wind's picture
    Ref<BoxCollider2D> boxCollider2D;   // the wind trigger
    Ref<GameObject> Fan;                // the blades
    TweenHandle tweenFan;

    void ChangeFanOnOff(bool t);

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<FanLv8>& t);
};

// A fan blowing bodies away with a point effector; bees flying into it are cut down, and a rock
// ball thrown into it jams it for good.
class FanLv147DestroyObject : public Behaviour {
public:
    Ref<PointEffector2D> _pointEffector2D;
    Ref<GameObject> _fxFan;
    Ref<RotationAngleController> _rotationFan;  // turns the blades

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<FanLv147DestroyObject>& t);

private:
    void Jam(GameObject* rock);
};

}  // namespace tw
