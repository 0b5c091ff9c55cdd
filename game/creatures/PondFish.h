#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/flow/Sequence.h"

namespace tw {

// The fish of a pond: woken under whatever comes over the water, it snatches it with its mouth box
// (a child collider): a rock ball is eaten, and the fish is full; a hero is pulled under and dies
// by drowning (the lava death) a second later. The fish needs a body so its child's contacts reach it.
class FishLv17 : public Behaviour {
public:
    static constexpr float DrownSeconds = 1.0f;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<FishLv17>& t);

private:
    void Catch(Collider2D* other);
    void CloseMouth();
    Sequence IEDrown();
};

// The trigger over the pond: a hero or a rock ball coming over it wakes the fish right under it.
class BoxCheckFishLv17 : public Behaviour {
public:
    static constexpr float HeroLead = 0.2f;  // the fish rises this far ahead of the hero, world units

    Ref<Transform> FishLv17Transform;

    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<BoxCheckFishLv17>& t);
};

}  // namespace tw
