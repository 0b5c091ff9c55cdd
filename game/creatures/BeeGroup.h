#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/Collider2D.h"
#include "game/creatures/Bee.h"

namespace tw {

// A swarm guarding an area: a hero entering it is held still, the bees fly at it nearest first and
// sting it to death. Buttons and switches send the swarm away for a while (OnRedButtonOff) or until
// called back (GroupBeeOff, GroupBeeOn); while its area is off the swarm is harmless.
//
// The area is a trigger collider on the swarm's own object. A hero that has won, is dead or is
// shielded is left alone; a hero that wins or dies otherwise during an attack is not stung.
class BeeGroup : public Behaviour {
public:
    static constexpr float LaunchSeconds = 0.5f;  // all bees leave within this, whatever their number
    static constexpr float StingSeconds = 2.0f;   // from the last launch to the hero's death
    static constexpr float LeaveDelay = 1.0f;     // from OnRedButtonOff to the bees' leaving

    Ref<Collider2D> boxCheckBee;  // the guarded area
    std::vector<Ref<Bee>> bees;
    Ref<GameObject> beeAttackHeroAnim;  // the sting shown over the hero

    void OnHeroTriggerBee();
    void OnRedButtonOff();
    void GroupBeeOff();
    void GroupBeeOn();
    Sequence IEMoveToHero();
    Sequence IERedButtonOff();
    Sequence IEGroupBeeOff();
    Sequence IEGroupBeeOn();

    bool Attacking() const { return attacking_; }

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<BeeGroup>& t);

private:
    void SetArea(bool on);
    template <class F>
    void EachActiveBee(F f);
    bool attacking_ = false;
};

}  // namespace tw
