#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

class BoxCollider2D;

// A fire trap that rises out of the ground: fire on and off by wired events, put out while it is
// buried in "Ground", and lit by a hero walking over it while it is out.
class TrapFireLv76 : public Behaviour {
public:
    Ref<GameObject> BoxFire;  // the fire's collider, tagged "Fire"
    Ref<GameObject> FxFire;   // the flames
    bool isShow = false;      // out of the ground (the template starts it out)
    bool OnAttackAwake = false;  // burning from the start

    void OnChangeDragonAttack(bool t);

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<TrapFireLv76>& t);
};

// Two fire traps taking turns every 3 s, Trap1 first; it stops once the level is won or lost.
class GroupFireLv141 : public Behaviour {
public:
    Ref<TrapFireLv76> Trap1;
    Ref<TrapFireLv76> Trap2;
    bool trap1Attk = false;

    void AutoTrapFireAttack();

    void Start() override;
    static void Reflect(TypeInfo<GroupFireLv141>& t);
};

// One fire trap burning and resting by turns every 3 s, burning first; it never stops.
class GroupFire153 : public Behaviour {
public:
    Ref<TrapFireLv76> Trap1;
    bool trapAttk = false;

    void AutoTrapFireAttack();

    void Start() override;
    static void Reflect(TypeInfo<GroupFire153>& t);
};

}  // namespace tw
