#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// A lift a switch sends to one of two heights at a steady speed; the hero rides the cabin while it
// stands in the cabin's trigger. Sits on the cabin (its trigger's owner); heights are the cabin's
// local y.
class ElevatorLv9 : public Behaviour {
public:
    Ref<AudioSource> audioSource;  // looked up when created
    float PossY1 = 0;              // local y on true
    float PossY2 = 0;              // local y on false
    float timeMove = 2;            // seconds per unit travelled
    TweenHandle tweenMove;
    Ref<GameObject> Elevator;      // the cabin; itself when not set

    void MovePoos(bool t);

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<ElevatorLv9>& t);
};

// A lift held by a wheel: the cabin's local y follows the wheel's fraction at once, between PossY1 (0)
// and PossY2 (1). Whatever collides with the cabin rides it until it steps off (the cabin is
// kinematic, so only moving bodies ever touch it: walls and ledges it passes are never carried).
class ElevatorLv13 : public Behaviour {
public:
    float PossY1 = 0;
    float PossY2 = 0;
    Ref<GameObject> Elevator;  // the cabin; itself when not set

    void MovePoos(float t);

    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<ElevatorLv13>& t);
};

// Makes the level's hero heavier (gravity scale 6) once it is first active; the hero gets its own
// weight back when this goes with the level.
class wheel_newLv52 : public Behaviour {
public:
    static constexpr float HeavyGravity = 6;

    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<wheel_newLv52>& t);

private:
    float before_ = 1;
    Ref<Component> hero_;
};

}  // namespace tw
