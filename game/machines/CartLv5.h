#pragma once
#include <any>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;
class Collider2D;
class Rigidbody2D;

// The cart of a level whose hero rides from the start: parked, the real hero is hidden and a
// look-alike (HeroFake, dressed in the worn skin) sits in the cart. Running, it rolls at SpeedMove;
// a "SpringLv5" throws the hero out with the cart's speed, and lava burns the cart.
class CartLv5 : public Behaviour {
public:
    Ref<AudioSource> audioSource;    // the rolling sound, on this object
    Ref<Rigidbody2D> body;           // the cart's body, looked up when created
    std::vector<std::string> LayerGround;  // what the cart rolls on (level data)
    bool IsRun = false;
    float SpeedMove = 2;             // units a second to the right (negative: left)
    Ref<GameObject> HeroFake;        // the look-alike riding in the cart
    Ref<GameObject> CartWheel1;
    Ref<GameObject> CartWheel2;

    // Dresses the look-alike in the worn skin; listens to Hero_Init_Skin while enabled.
    void InitSkin(const std::any& unused);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<CartLv5>& t);

private:
    // Swaps the look-alike for the real hero at its seat, pushed by `push`; once only.
    void LetRiderOut(Vector2 push);

    Ref<GameObject> hero_;  // the real hero, hidden while the look-alike rides
};

// The level's controller: a button opens the latch and starts the cart; a pipe's mouth is open
// (collider and effect on) exactly when Pipein is told false.
class GameControllerLv5 : public Behaviour {
public:
    Ref<GameObject> Latch;
    Ref<CartLv5> cart;                    // "CartLv5" in the level
    TweenHandle TweenLatchRotation;
    Ref<Collider2D> BoxCollider2D_Pipein;
    Ref<GameObject> FxPipein;

    void Box_MachineClick();
    void Pipein(bool active);
    static void Reflect(TypeInfo<GameControllerLv5>& t);
};

}  // namespace tw
