#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

class AudioSource;
class Rigidbody2D;

// A kinematic bar that travels up or down at a set speed until it meets the ground (a trigger
// feeler around it hears the ground coming), humming while it moves.
class BarInOutLv46 : public Behaviour {
public:
    Ref<AudioSource> audioSource;  // fetched when created
    Ref<Rigidbody2D> rb;           // the bar's body
    Vector2 vec;                   // travel velocity, world units a second; its y's sign is set by the call
    Vector2 vecMove;               // current velocity

    void Awake() override;
    void Update() override;
    void ChangInOutBool_TransY(bool t);
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<BarInOutLv46>& t);

private:
    void HitGround();
};

}  // namespace tw
