#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

class Rigidbody2D;
class RopeBridge;

// A stone arrow resting in the level until AddForce sends it flying: it leaves whatever held it
// and flies at Veclocity.
class StoneArrowFlight : public Behaviour {
public:
    Ref<Rigidbody2D> body;     // the arrow's body
    Vector2 Veclocity{0, 0};   // flight velocity, world units per second

    void AddForce();

    static void Reflect(TypeInfo<StoneArrowFlight>& t);
};

// An arrow that fires itself when the hero comes into its sight line, and sticks in the ground.
class Stone_arrowLv104 : public StoneArrowFlight {
public:
    float _distanceHit = 3;        // length of the sight line
    Vector2 _directHit{-1, 0};     // direction of the sight line
    uint32_t LayerHit = 0xffffffffu;  // layer bits the sight line sees
    bool isHit = false;            // fired at the hero

    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<Stone_arrowLv104>& t);

private:
    void StickInto(GameObject* ground);
    bool fired_ = false;
};

class BoxChainLv35;

// An arrow that cuts the rope of a hanging box.
class Stone_arrowLv35 : public StoneArrowFlight {
public:
    Ref<tw::BoxChainLv35> BoxChainLv35;  // the box whose rope it cuts

    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<Stone_arrowLv35>& t);
};

// A plain arrow, fired by the level's controls.
class Stone_arrowLv91 : public StoneArrowFlight {
public:
    static void Reflect(TypeInfo<Stone_arrowLv91>& t);
};

// A box hanging on a rope until the rope is cut: held still until then, then it falls and the
// rope falls free.
class BoxChainLv35 : public Behaviour {
public:
    Ref<GameObject> Rope;            // the rope's object
    Ref<Rigidbody2D> BoxControl;     // the hanging box
    Ref<tw::RopeBridge> RopeBridge;  // the rope's picture, holding the box as its end point

    void BreakChain(int id);  // the argument is not used

    void Start() override;
    static void Reflect(TypeInfo<BoxChainLv35>& t);
};

}  // namespace tw
