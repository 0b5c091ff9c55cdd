#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

// A fire trap switched by wired events: the "Fire" box and its flames shown together.
class TrapFireDefault : public Behaviour {
public:
    Ref<GameObject> BoxFire;  // the fire's collider, tagged "Fire" in the level data
    Ref<GameObject> FxFire;   // the flames
    bool OnAttackAwake = false;  // burning from the start of the level

    void OnChangeDragonAttack(bool t);

    void Start() override;
    static void Reflect(TypeInfo<TrapFireDefault>& t);
};

}  // namespace tw
